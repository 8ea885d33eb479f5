#pragma once
// The HUD: settings fan, next button and the rest. The buttons come with the
// HUD itself; the scene flow already calls these.
#include "engine/engine.h"

using namespace engine;

class ButtonLayer : public Layer {
public:
    static ButtonLayer* getInstance();
    const char* getClassName() const override { return "ButtonLayer"; }
    // Arranges the HUD for the current scene.
    void changeScene() {}
    void setNextVisible(bool) {}
};
