#pragma once
// The game selection: three games and a close button, over a dimmed zoo.
#include "views/BaseView.h"

class SelectGameView : public UIView {
public:
    static SelectGameView* create() { return createAutoreleased<SelectGameView>(); }
    const char* getClassName() const override { return "SelectGameView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
};
