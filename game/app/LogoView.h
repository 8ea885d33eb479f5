#pragma once
#include "views/BaseView.h"

// The logo, shown once at launch; the home screen follows half a second later.
class LogoView : public BaseView {
public:
    static LogoView* create() { return createAutoreleased<LogoView>(); }
    const char* getClassName() const override { return "LogoView"; }
    void onRun() override;
};
