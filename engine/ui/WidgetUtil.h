#pragma once
// Small pieces the widgets share: whether a node can be seen at all, and
// drawing one textured rectangle through the renderer.
#include "engine/base/Geometry.h"
#include "engine/render/Renderer.h"

namespace engine {

class Node;
class Texture2D;

namespace ui {

// The node and every one of its ancestors are visible, and it is on screen.
bool isShownInTree(const Node* node);

// Draws `rect` (node space) through `world`, sampling the part of the texture
// given in 0..1 texture units with the top row at v = 0.
void drawTexturedRect(Renderer* r, Texture2D* tex, const AffineTransform& world, const Rect& rect, float u0,
                      float v0, float u1, float v1, const Color4B& color, BlendMode blend = BlendMode::Alpha);

// Node colour and opacity as one vertex colour.
inline Color4B vertexColor(const Color3B& c, uint8_t opacity) { return {c.r, c.g, c.b, opacity}; }

}  // namespace ui
}  // namespace engine
