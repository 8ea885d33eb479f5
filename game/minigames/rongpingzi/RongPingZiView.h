#pragma once
// The bottle game: flick the bottle up from its plank onto the next one. A
// landing that holds for 2 s is a point and the scene scrolls down half a
// screen; touching the old plank again or leaving the screen ends the game.
#include "minigames/MiniGame.h"
#include "minigames/rongpingzi/RongPingZiWorldView.h"
#include "views/HallView.h"

class RongPingZiView : public HallView<RongPingZiWorldView>, public MiniGame {
public:
    static RongPingZiView* create() { return createAutoreleased<RongPingZiView>(); }
    ~RongPingZiView() override;
    const char* getClassName() const override { return "RongPingZiView"; }
    void onRun() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    std::span<const HandBackRow> getHandBack() const override { return {}; }

    void addPingZi();
    void addQiao(bool withBody);
    void onMoveQiao();
    void onChangeScore();
    void onPause();

    // The world keeps running under the pause panel: nothing to resume.
    void resumeGame() override {}
    Node* newGame() const override { return create(); }

    // A flick shorter than this throws twice as high.
    static constexpr double kQuickFlick = 0.5;

protected:
    void onGameSuccess() override;
    void onGameOver() override;
    void enterStep(int step) override;

private:
    void addGameOver();
    static const StepEntry<RongPingZiView> kSteps[];
    Vec2 _touchStart;
    double _touchTime = 0;
};
