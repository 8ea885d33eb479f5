#pragma once
// The photo panel: the picture just taken, with buttons to keep it in the
// pictures folder, mail it, or close.
#include "views/BaseView.h"

class PrintScreenView : public BaseView {
public:
    static PrintScreenView* create() { return createAutoreleased<PrintScreenView>(); }
    const char* getClassName() const override { return "PrintScreenView"; }
    void onRun() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    // Ahead of everything: fixed priority -5.
    void registerTouchListener() override;
};
