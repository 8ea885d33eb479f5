#pragma once
// One icon of the bird hall's list: a tap keeps its variant (the clear icon
// keeps the first) and shows it faintly on the house or the peacock.
#include "tools/ListIconView.h"

class FeiQinListIconView : public ListIconView {
public:
    static FeiQinListIconView* create() { return createAutoreleased<FeiQinListIconView>(); }
    const char* getClassName() const override { return "FeiQinListIconView"; }
    void onClick() override;
};
