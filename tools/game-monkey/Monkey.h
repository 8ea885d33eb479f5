#pragma once
// Plays the real game with seeded random input: taps, drags, two fingers,
// back keys and taps on named nodes found in the scene, and notes which
// scenes it reached. The same seed plays the same game.
#include <cstdint>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {
class Application;
class Node;
}  // namespace engine

class Monkey {
public:
    Monkey(engine::Application& app, uint64_t seed) : _app(app), _random(seed) {}
    // One random event and the frames after it.
    void playOne();
    const std::set<std::string>& scenesReached() const { return _scenes; }
    // What the last events were, oldest first, for a failure report.
    const std::deque<std::string>& recent() const { return _recent; }
    long framesPlayed() const { return _frames; }

private:
    void frames(int n);
    void note(const std::string& what);
    engine::Vec2 randomPoint();
    // The middle of a random shown, named node; a random point when none.
    engine::Vec2 namedPoint(std::string* name);
    void tap(const engine::Vec2& p);
    void drag(const engine::Vec2& from, const engine::Vec2& to, int steps);
    void twoFingers();
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_random); }

    engine::Application& _app;
    std::mt19937_64 _random;
    std::set<std::string> _scenes;
    std::deque<std::string> _recent;
    long _frames = 0;
};
