#pragma once
// The pause panel of a mini-game: "back" to the zoo or "goon" to play on.
// Each game has its own, differing only in its layout.
#include "views/BaseView.h"

class MiniGamePauseView : public BaseView {
public:
    const char* getClassName() const override { return "MiniGamePauseView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    virtual const char* layoutFile() const = 0;
};
