#pragma once
// The node kinds the engine itself provides for layouts: sprites, labels,
// progress bars and particle systems. Kept in one place so the static library
// pulls every kind in with the reader.
#include <string>

namespace engine {

class Node;

class LayoutKinds {
public:
    // Called once, the first time the reader is used.
    static void registerBuiltIn();
    // Swaps the picture of a sprite (timeline "picture" keys); other nodes
    // are left alone.
    static void setPicture(Node* node, const std::string& picture);
};

}  // namespace engine
