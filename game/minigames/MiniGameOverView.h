#pragma once
// The game-over panel of a mini-game: shows the score, pays the coins it is
// worth and saves them, then "back" to the zoo or "again".
#include "views/BaseView.h"

class MiniGameOverView : public BaseView {
public:
    const char* getClassName() const override { return "MiniGameOverView"; }
    void onRun() override;
    // Shows the score, adds its coins to the purse and saves them at once.
    void onChangeScore(int score);
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    virtual const char* layoutFile() const = 0;
    virtual int coinsPerPoint() const { return 1; }
};
