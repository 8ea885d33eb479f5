/*
 * Keeps one round's seconds, points and raised moles in one object. Timers drive updateTimer and
 * updateShow, while moles report back through setScore and removeDiShu.
 */
#pragma once
// Whack-a-mole: moles and bombs pop out of ten holes for one minute, faster
// and faster. A mole hit is a point; a bomb hit ends the game.
#include <vector>

#include "minigames/MiniGame.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class DiShuView;

class DaDiShuView : public HallView<BaseView>, public MiniGame {
public:
    static DaDiShuView* create() { return createAutoreleased<DaDiShuView>(); }
    const char* getClassName() const override { return "DaDiShuView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    std::span<const HandBackRow> getHandBack() const override { return {}; }

    virtual void updateTimer(float dt);
    virtual void updateShow(float dt);
    virtual int getScore() { return _score; }
    // Only stores the number; onChangeScore must follow for the label to show it.
    virtual void setScore(int score) { _score = score; }

    void onPause();
    void onGameOver();
    void removeDiShu(DiShuView* mole);
    void onChangeTimer();
    void onChangeScore();
    void onAddDiShu();

    void resumeGame() override;
    // "Again" starts from a new object, so clock, score and moles need no reset.
    Node* newGame() const override { return create(); }

    int getTimeLeft() const { return _timeLeft; }
    bool isOver() const { return getStep() == MINIGAME_STEP_OVER; }
    const std::vector<DiShuView*>& liveMoles() const { return _moles; }
    Node* hole(int n);

protected:
    void enterStep(int step) override;

private:
    void addGameOver();
    static const StepEntry<DaDiShuView> kSteps[];
    int _timeLeft = 60;
    // Not owning: the holes hold the moles as children. A mole must call removeDiShu before it is
    // destroyed, or the loops over this list would reach a dead pointer.
    std::vector<DiShuView*> _moles;
    int _score = 0;
};
