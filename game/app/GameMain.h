#pragma once
// Builds the one scene the game runs on, with its fixed stack of layers.
class GameMain {
public:
    void onRun();
};
