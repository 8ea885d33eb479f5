#pragma once
// The scene tree as JSON, for scripts and for programs that play the game by
// looking at it. Each node gives its class, name, tag, z-order, world
// position (of its anchor point), world bounding box, scale, visibility (its
// own, and with all its ancestors), opacity (its own, and as drawn) and
// children in draw order. Node kinds with more to say (a sprite's picture, a
// label's text, a bar's percentage) add it through describers, so Node itself
// needs no hook.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Node;

class SceneDump {
public:
    using Describer = std::function<void(const Node*, nlohmann::json&)>;

    // Adds or replaces the describer kept under key; each runs for every node.
    static void setDescriber(const std::string& key, Describer describer);
    static void removeDescriber(const std::string& key);

    // The node and everything below it.
    static nlohmann::json describe(const Node* node);
    // The running scene, or null when there is none.
    static nlohmann::json describeRunningScene();
};

}  // namespace engine
