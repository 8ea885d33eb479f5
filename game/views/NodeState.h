#pragma once
// The halls keep what is left to do in the opacity of their layout nodes:
// dirt, foam, drops, hair, stains, food, the chosen animal. A task is done
// when no node of its group is still active.
#include <cstdint>

namespace engine {
class Node;
}

enum NODE_STATE : uint8_t {
    NODE_GONE = 0,      // used up, or cleaned away
    NODE_HIDDEN = 1,    // there but not shown yet; still hit-testable
    NODE_CHOSEN = 254,  // chosen, or on its way out
    NODE_ACTIVE = 255,  // there and waiting
};

NODE_STATE nodeState(const engine::Node* node);
void setNodeState(engine::Node* node, NODE_STATE state);
bool isActive(const engine::Node* node);
// No child of the group is active (an empty or missing group counts as done).
bool noneActive(const engine::Node* group);
