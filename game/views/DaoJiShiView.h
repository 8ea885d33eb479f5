#pragma once
// The 3-2-1 countdown before a timed game: tap GO, see 3, 2, 1, then the
// parent's game starts.
#include "views/BaseView.h"

class DaoJiShiView : public BaseView {
public:
    static DaoJiShiView* create() { return createAutoreleased<DaoJiShiView>(); }
    const char* getClassName() const override { return "DaoJiShiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void addDaoJiShi();
    int getCounter() const { return _counter; }

private:
    int _counter = 4;
};
