#pragma once
// The chameleon's colour swatches: a tap while the hunt runs dresses the
// chameleon in that colour.
#include "tools/ToolView.h"

class ZhenXiBianSeLongToolView : public ToolView {
public:
    static ZhenXiBianSeLongToolView* create() { return createAutoreleased<ZhenXiBianSeLongToolView>(); }
    const char* getClassName() const override { return "ZhenXiBianSeLongToolView"; }
    void onRun() override;
    void onToolClick(Touch* touch) override;
};
