#pragma once
// Fruit catching: fruit and bombs fall for one minute; drag the basket under
// the fruit. A fruit caught is a point; a bomb caught ends the game.
#include <vector>

#include "minigames/MiniGame.h"
#include "views/BaseView.h"
#include "views/HallView.h"

class ShuiGuoView;

class JieShuiGuoView : public HallView<BaseView>, public MiniGame {
public:
    static JieShuiGuoView* create() { return createAutoreleased<JieShuiGuoView>(); }
    const char* getClassName() const override { return "JieShuiGuoView"; }
    void onRun() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::span<const HandBackRow> getHandBack() const override { return {}; }

    virtual void updateTimer(float dt);
    virtual void updateShow(float dt);
    virtual void updateHit(float dt);
    virtual int getScore() { return _score; }
    virtual void setScore(int score) { _score = score; }

    void onPause();
    void onGameOver();
    void onChangeTimer();
    void onChangeScore();
    void onAddShuiGuo();
    void onDecodeHit();
    void removeShuiGuo(ShuiGuoView* fruit);

    void resumeGame() override;
    Node* newGame() const override { return create(); }

    int getTimeLeft() const { return _timeLeft; }
    bool isOver() const { return getStep() == MINIGAME_STEP_OVER; }
    const std::vector<ShuiGuoView*>& liveFruit() const { return _fruit; }
    // The dragged holder and the basket picture in it.
    Node* basketHolder() { return ui("lanzi_hou"); }
    Node* basket() { return ui("lanzi_hou/lanzi"); }

protected:
    void enterStep(int step) override;

private:
    void addGameOver();
    void catchFruit(ShuiGuoView* fruit, Node* basket);
    static const StepEntry<JieShuiGuoView> kSteps[];
    int _timeLeft = 60;
    std::vector<ShuiGuoView*> _fruit;
    int _score = 0;
};
