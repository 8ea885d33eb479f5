/*
 * Sends a cleaned item away; it is marked before the fade starts and stays attached afterwards.
 */
#include "halls/mengshou/FallAway.h"

#include "engine/engine.h"
#include "views/NodeState.h"

using namespace engine;

void fallAway(Node* node) {
    if (!node) return;
    setNodeState(node, NODE_CHOSEN);
    node->runAction(Spawn::create(FadeTo::create(0.5f, 0), MoveBy::create(0.5f, Vec2(0, -100))));
}
