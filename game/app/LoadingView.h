#pragma once
// The cover shown while one scene is swapped for the next. It swallows every
// touch that reaches the views, and tiles away at the end.
#include "engine/engine.h"
#include "engine/render/NodeGrid.h"

using namespace engine;

class LoadingView : public NodeGrid {
public:
    static LoadingView* create() { return createAutoreleased<LoadingView>(); }
    const char* getClassName() const override { return "LoadingView"; }
    void onEnter() override;
    void onExit() override;
    // Tiles away from the top-right over 1.5 s and removes itself.
    void onClear();

private:
    EventListenerTouchOneByOne* _swallow = nullptr;
};
