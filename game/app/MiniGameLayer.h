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
    // The hidden zoo's pictures: let go once the game's frames are up, and
    // brought back a few a frame, from `delay` on, while a panel that may
    // close the game is up, so the zoo's first frame again reads none.
    void letZooPicturesGo();
    void bringZooPicturesBack(float delay);
    // The layers hidden under a game.
    static std::vector<RefPtr<Node>> zooLayers();

private:
    PictureWarmer _zooPictures;
};
