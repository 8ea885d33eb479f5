/*
 * Tells whether a node can be seen by walking up its parents, and turns a node-space rectangle
 * into two world-space triangles for the renderer.
 */
#include "engine/ui/WidgetUtil.h"

#include "engine/base/Node.h"

namespace engine::ui {

// Opacity is not looked at, so a fully transparent node still counts as shown.
bool isShownInTree(const Node* node) {
    if (!node || !node->isRunning()) return false;
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void drawTexturedRect(Renderer* r, Texture2D* tex, const AffineTransform& world, const Rect& rect, float u0,
                      float v0, float u1, float v1, const Color4B& color, BlendMode blend) {
    if (!r || rect.size.width <= 0 || rect.size.height <= 0) return;
    // Each corner is transformed on its own, so a rotated or skewed node keeps its shape.
    const Vec2 bl = world.apply(Vec2(rect.getMinX(), rect.getMinY()));
    const Vec2 br = world.apply(Vec2(rect.getMaxX(), rect.getMinY()));
    const Vec2 tl = world.apply(Vec2(rect.getMinX(), rect.getMaxY()));
    const Vec2 tr = world.apply(Vec2(rect.getMaxX(), rect.getMaxY()));
    // The bottom of the rectangle samples the bottom of the picture (v1).
    const Vertex v[4] = {
        {bl.x, bl.y, color, u0, v1},
        {br.x, br.y, color, u1, v1},
        {tl.x, tl.y, color, u0, v0},
        {tr.x, tr.y, color, u1, v0},
    };
    // Both triangles share the edge from bottom right to top left and turn the same way.
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    r->drawTriangles(tex, v, 4, kIndices, 6, blend);
}

}  // namespace engine::ui
