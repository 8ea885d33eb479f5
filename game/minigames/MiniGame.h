#pragma once
// What the shared pause and game-over panels ask of the game they sit on.
namespace engine {
class Node;
}

enum MINIGAME_STEP : int {
    MINIGAME_STEP_PLAY = 1,
    MINIGAME_STEP_OVER = 2,
};

class MiniGame {
public:
    virtual ~MiniGame() = default;
    // Play on after the pause panel: the game and whatever it froze.
    virtual void resumeGame() = 0;
    // A fresh game of the same kind, for "again"; autoreleased.
    virtual engine::Node* newGame() const = 0;
};
