#pragma once
// Loading cover, guide hands, effects and the ghost of a dragged tool. While
// a ghost ("drop_view") is on screen it swallows every other touch.
#include "engine/engine.h"

using namespace engine;

class EffectLayer : public Layer {
public:
    static EffectLayer* getInstance();
    const char* getClassName() const override { return "EffectLayer"; }
    void onEnter() override;
    void onExit() override;

private:
    EventListenerTouchOneByOne* _guard = nullptr;
};
