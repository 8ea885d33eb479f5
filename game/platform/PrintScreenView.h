#pragma once
// The photo panel: the picture just taken, with buttons to keep it in the
// pictures folder, mail it, or close. A photo that could not be kept gets a
// sad sound and a sad-photo sign over the picture, with a line for the
// grown-up; the next press tries again.
#include "platform/PrintScreenManager.h"
#include "views/BaseView.h"

class PrintScreenView : public BaseView {
public:
    static PrintScreenView* create() { return createAutoreleased<PrintScreenView>(); }
    const char* getClassName() const override { return "PrintScreenView"; }
    void onRun() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

    static constexpr const char* kNotKeptName = "not_kept";
    // The sign and its words while they show; null otherwise.
    Node* getNotKeptSign() const { return getChildByName(kNotKeptName); }

protected:
    // Ahead of everything: fixed priority -5.
    void registerTouchListener() override;

private:
    void showOutcome(PrintScreenManager::Outcome outcome);
};
