#pragma once
// The monkey's jumping game, laid over the whole hall with a step of its own.
// The game itself comes with its own work; until then the view hands the
// hall back to the choice while the transition cover is still dark, so the
// child sees a blink and the hall again, never an empty screen.
#include "halls/caoshi/CaoShiStep.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class CaoShiHouZiView : public HallView<BaseView> {
public:
    static CaoShiHouZiView* create() { return createAutoreleased<CaoShiHouZiView>(); }
    const char* getClassName() const override { return "CaoShiHouZiView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;
    // Covers the hall: every touch is ours.
    bool onTouchBegan(Touch*, Event*) override { return true; }

    static constexpr float kBackAfter = 0.4f;

protected:
    void enterStep(int step) override;
};
