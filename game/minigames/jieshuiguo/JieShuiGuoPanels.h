/*
 * Supplies the layout paths that the shared pause and game-over panels ask for while they build
 * themselves in onRun.
 */
#pragma once
// Fruit catching's pause and game-over panels.
#include "minigames/MiniGameOverView.h"
#include "minigames/MiniGamePauseView.h"

// The buttons in the layout must be named back and goon, the names MiniGamePauseView looks for.
class JieShuiGuoPauseView : public MiniGamePauseView {
public:
    static JieShuiGuoPauseView* create() { return createAutoreleased<JieShuiGuoPauseView>(); }
    const char* getClassName() const override { return "JieShuiGuoPauseView"; }

protected:
    const char* layoutFile() const override { return "minigame/jieshuiguo/pause.csb"; }
};

// One point pays one coin, as coinsPerPoint is not overridden.
class JieShuiGuoGameOverView : public MiniGameOverView {
public:
    static JieShuiGuoGameOverView* create() { return createAutoreleased<JieShuiGuoGameOverView>(); }
    const char* getClassName() const override { return "JieShuiGuoGameOverView"; }

protected:
    const char* layoutFile() const override { return "minigame/jieshuiguo/gameover.csb"; }
};
