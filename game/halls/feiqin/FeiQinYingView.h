#pragma once
// The eagle's catching game, laid over the bird hall: steer the eagle with a
// finger onto six small birds and keep away from the vulture. It runs its
// own steps and hands the hall back through the call it was made with.
#include <functional>

#include "views/BaseView.h"
#include "views/HallView.h"

class FeiQinYingView : public HallView<BaseView> {
public:
    // The game's steps, numbered as the bird hall numbers them.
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
    static constexpr float kFlySeconds = 5;     // across the screen
    static constexpr float kBirdEvery = 3;
    static constexpr float kFlapSeconds = 0.2f;
    static constexpr float kVultureWaits = 1;   // while the warning flashes
    static constexpr float kCatchSide = 100;    // the eagle's reach, a square
    static constexpr float kStartX = 223.7f, kStartY = 500;

    // backToHall is called once the game is left, just before the view
    // takes itself away.
    static FeiQinYingView* create(std::function<void()> backToHall);
    const char* getClassName() const override { return "FeiQinYingView"; }
    void onRun() override;
    std::span<const HandBackRow> getHandBack() const override;

    // Covers the hall: every touch is ours; only moves steer.
    bool onTouchBegan(Touch*, Event*) override { return true; }
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch*, Event*) override {}

    void addYingAction();
    void addNiao();
    void addDiao();
    void changeNiao();
    int getCaught() const { return _caught; }

protected:
    void enterStep(int step) override;

private:
    static const StepEntry<FeiQinYingView> kSteps[];
    void addHello();
    void addPrepare();
    void addPlay();
    void addWon();
    void addLost();
    void addLeave();
    // Off the right edge to off the left, at a height in the middle half.
    std::pair<Vec2, Vec2> flightPath(Node* sky, float margin);
    // Flashes twice and fades away.
    static void flash(Node* n);

    std::function<void()> _backToHall;
    int _caught = 0;
};
