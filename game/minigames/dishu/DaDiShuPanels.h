/*
 * Binds the two shared panels to this game's layouts; buttons, resuming and payment are inherited
 * unchanged.
 */
#pragma once
// Whack-a-mole's pause and game-over panels.
#include "minigames/MiniGameOverView.h"
#include "minigames/MiniGamePauseView.h"

class DaDiShuPauseView : public MiniGamePauseView {
public:
    static DaDiShuPauseView* create() { return createAutoreleased<DaDiShuPauseView>(); }
    const char* getClassName() const override { return "DaDiShuPauseView"; }

protected:
    const char* layoutFile() const override { return "minigame/dishu/pause.csb"; }
};

// coinsPerPoint keeps its default of 1, so 15 points pay 15 coins. The buttons in the layout must
// be named back and again to be found.
class DaDiShuGameOverView : public MiniGameOverView {
public:
    static DaDiShuGameOverView* create() { return createAutoreleased<DaDiShuGameOverView>(); }
    const char* getClassName() const override { return "DaDiShuGameOverView"; }

protected:
    const char* layoutFile() const override { return "minigame/dishu/gameover.csb"; }
};
