#pragma once
// One plank in the game's theme. It joins the game's list of planks as it is
// built.
#include "views/BaseView.h"

class QiaoView : public BaseView {
public:
    static QiaoView* create() { return createAutoreleased<QiaoView>(); }
    const char* getClassName() const override { return "QiaoView"; }
    void onRun() override;
    // The picture a plank of this shape (1..3) has in this theme (1..4).
    static const char* picture(int shape, int style);
};
