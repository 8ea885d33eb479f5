#pragma once
// A burst of stars and hearts when a step of care is done.
#include "views/BaseView.h"

class StepEndView : public BaseView {
public:
    static StepEndView* create() { return createAutoreleased<StepEndView>(); }
    const char* getClassName() const override { return "StepEndView"; }
    void onRun() override;
};
