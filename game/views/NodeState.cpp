/*
 * Keeps a node's to-do state in its opacity itself, so anything that fades the node also changes
 * its state.
 */
#include "views/NodeState.h"

#include "engine/engine.h"

// A half-faded node gives a value between the named ones.
NODE_STATE nodeState(const engine::Node* node) {
    return node ? static_cast<NODE_STATE>(node->getOpacity()) : NODE_GONE;
}

void setNodeState(engine::Node* node, NODE_STATE state) {
    if (node) node->setOpacity(state);
}

bool isActive(const engine::Node* node) { return node && node->getOpacity() == NODE_ACTIVE; }

bool noneActive(const engine::Node* group) {
    if (!group) return true;
    for (const engine::Node* c : group->getChildren())
        if (isActive(c)) return false;
    return true;
}
