/*
 * Supplies the default quad as two triangles, so a back end has to implement only drawTriangles.
 */
#include "engine/render/Renderer.h"

namespace engine {

void Renderer::drawQuad(Texture2D* tex, const Vec2 corners[4], const Rect& uv, const Color4B& color,
                        BlendMode blend) {
    // uv.origin is the texture's top-left of the quad; world y grows upwards.
    const float u0 = uv.origin.x, u1 = uv.origin.x + uv.size.width;
    const float vTop = uv.origin.y, vBottom = uv.origin.y + uv.size.height;
    const Vertex v[4] = {{corners[0].x, corners[0].y, color, u0, vBottom},
                         {corners[1].x, corners[1].y, color, u1, vBottom},
                         {corners[2].x, corners[2].y, color, u0, vTop},
                         {corners[3].x, corners[3].y, color, u1, vTop}};
    // Corners 1 and 2 form the shared diagonal: bottom-left, bottom-right, top-left, then
    // top-left, bottom-right, top-right. Both triangles wind the same way.
    static constexpr int kIndices[6] = {0, 1, 2, 2, 1, 3};
    drawTriangles(tex, v, 4, kIndices, 6, blend);
}

}  // namespace engine
