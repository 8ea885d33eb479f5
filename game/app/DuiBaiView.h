#pragma once
// The keeper's hello between the title screen and the map.
#include "views/DuiHuaView.h"

class DuiBaiView : public DuiHuaView {
public:
    static DuiBaiView* create() { return createAutoreleased<DuiBaiView>(); }
    const char* getClassName() const override { return "DuiBaiView"; }
    void onRun() override;

protected:
    void onBubbleGone(int n) override;
};
