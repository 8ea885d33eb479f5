#pragma once
// The coin button in the HUD's column: shows the purse and opens the game
// selection. Only a touch that starts on the button is its own.
#include "views/BaseView.h"

class MiniGameView : public BaseView {
public:
    static MiniGameView* create() { return createAutoreleased<MiniGameView>(); }
    const char* getClassName() const override { return "MiniGameView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    // Writes the stored coin count onto the button.
    void refresh();
};
