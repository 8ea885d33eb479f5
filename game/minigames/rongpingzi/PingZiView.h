#pragma once
// The bottle's picture; its body in the world moves it.
#include "views/BaseView.h"

class PingZiView : public BaseView {
public:
    static PingZiView* create() { return createAutoreleased<PingZiView>(); }
    const char* getClassName() const override { return "PingZiView"; }
    void onRun() override;
};
