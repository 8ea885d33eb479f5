/*
 * Fits the common pause and game-over panels to the bottle game by giving them its layouts, and
 * fills in the score from RongPingZiData when the game-over panel is built.
 */
#pragma once
// The bottle game's pause and game-over panels; a landing is worth ten coins.
#include "minigames/MiniGameOverView.h"
#include "minigames/MiniGamePauseView.h"
#include "minigames/rongpingzi/RongPingZiData.h"

class RongPingZiPauseView : public MiniGamePauseView {
public:
    static RongPingZiPauseView* create() { return createAutoreleased<RongPingZiPauseView>(); }
    const char* getClassName() const override { return "RongPingZiPauseView"; }

protected:
    const char* layoutFile() const override { return "minigame/rongpingzi/pause.csb"; }
};

class RongPingZiGameOverView : public MiniGameOverView {
public:
    static RongPingZiGameOverView* create() { return createAutoreleased<RongPingZiGameOverView>(); }
    const char* getClassName() const override { return "RongPingZiGameOverView"; }
    void onRun() override {
        MiniGameOverView::onRun();
        // The score is read once, here. addGameOver sets the end flag before it creates the panel,
        // and onGameSuccess adds nothing once that flag is set.
        onChangeScore(RongPingZiData::getInstance()->getScore());
    }

protected:
    const char* layoutFile() const override { return "minigame/rongpingzi/gameover.csb"; }
    int coinsPerPoint() const override { return 10; }
};
