#pragma once
// The eagle's catching game, laid over the bird hall: steer the eagle onto
// six small birds, keep away from the vulture. It runs its own steps and
// hands the hall back through the call it was made with.
#include <functional>

#include "views/BaseView.h"
#include "views/HallView.h"

class FeiQinYingView : public HallView<BaseView> {
public:
    // The game's own steps (the bird hall's numbering, so the values match).
    enum Step : int {
        STEP_START = 1,
        STEP_HELLO = 28,    // the keeper explains
        STEP_PREPARE = 29,  // a fresh sky, then the countdown
        STEP_PLAY = 30,
        STEP_WON = 31,
        STEP_LOST = 32,     // the vulture has the eagle
        STEP_LEAVE = 33,
    };
    static constexpr int kBirdsToWin = 6;

    // backToHall is called once the game is left, just before the view
    // takes itself away.
    static FeiQinYingView* create(std::function<void()> backToHall);
    const char* getClassName() const override { return "FeiQinYingView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;

    // Covers the hall: every touch is ours.
    bool onTouchBegan(Touch*, Event*) override { return true; }
    void onTouchMoved(Touch* touch, Event* event) override;

    int getCaught() const { return _caught; }

protected:
    void enterStep(int step) override;

private:
    std::function<void()> _backToHall;
    int _caught = 0;
};
