#pragma once
// Hosts a running mini-game over everything else.
#include "engine/engine.h"

using namespace engine;

class MiniGameLayer : public Layer {
public:
    static MiniGameLayer* getInstance();
    const char* getClassName() const override { return "MiniGameLayer"; }
    void addMiniGame(Node* game);
    void removeMiniGame(Node* game);
    void addParticle(const char* file, const Vec2& worldPosition);
    void addParticle(const char* file, Node* at);
};
