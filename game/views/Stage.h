#pragma once
// What views and tools need of the scene's layers, without the app's
// headers: the app, which owns the layers, defines these.
#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

namespace stage {

// Drag pictures, guide hands and effects go here.
engine::Node* effectLayer();
// The HUD gets out of the way of a dragging finger, and comes back.
void hudAway();
void hudBack();
// The HUD's next button, which a hall shows at its choosing step.
void showNext(bool visible);
// The right edge of the HUD's button column on the left, in world space:
// a game that moves under it keeps its play right of this.
float hudColumnRight();
// Where the HUD's next button reaches at the top of its pulse, in world
// space; an empty box while it is hidden.
engine::Rect hudNextReach();

}  // namespace stage
