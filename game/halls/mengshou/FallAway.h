#pragma once
// What the beast hall's tools leave behind: an item cleaned off drops a
// little and fades, and the group it was in reads as done.
namespace engine {
class Node;
}

// Marks the node as on its way out, then fades it to gone while it sinks
// 100 points in half a second.
void fallAway(engine::Node* node);
