#pragma once
// One icon of the giraffe's list: a spot pattern for the brush (0 clears the
// painting) or a set of clothes (0 is the first set).
#include "tools/ListIconView.h"

class CaoShiListIconView : public ListIconView {
public:
    static CaoShiListIconView* create() { return createAutoreleased<CaoShiListIconView>(); }
    const char* getClassName() const override { return "CaoShiListIconView"; }
    void onClick() override;
};
