// The pixels a recorded quad can change, and those it surely paints over
// whole, from the map between its picture's texels and the frame's pixels.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SdlHandle.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

// Texel to pixel for a quad's two triangles: p = o + (s - s0) * ds + (t - t0) * dt,
// from the first triangle.
struct TexelMap {
    float s0, t0, ox, oy, dsx, dsy, dtx, dty;
    void at(float s, float t, float& x, float& y) const {
        x = ox + (s - s0) * dsx + (t - t0) * dtx;
        y = oy + (s - s0) * dsy + (t - t0) * dty;
    }
};

// False when the quad has no such map: the other triangle must follow the
// same one, to well under a pixel.
bool texelMap(const SDL_Vertex* const v[6], float w, float hh, TexelMap& m) {
    m.s0 = v[0]->tex_coord.x * w, m.t0 = v[0]->tex_coord.y * hh;
    m.ox = v[0]->position.x, m.oy = v[0]->position.y;
    const float s1 = v[1]->tex_coord.x * w - m.s0, t1 = v[1]->tex_coord.y * hh - m.t0;
    const float s2 = v[2]->tex_coord.x * w - m.s0, t2 = v[2]->tex_coord.y * hh - m.t0;
    const float det = s1 * t2 - s2 * t1;
    if (std::abs(det) < 1e-6f) return false;
    const float px1 = v[1]->position.x - m.ox, py1 = v[1]->position.y - m.oy;
    const float px2 = v[2]->position.x - m.ox, py2 = v[2]->position.y - m.oy;
    m.dsx = (px1 * t2 - px2 * t1) / det, m.dsy = (py1 * t2 - py2 * t1) / det;
    m.dtx = (px2 * s1 - px1 * s2) / det, m.dty = (py2 * s1 - py1 * s2) / det;
    for (int k = 3; k < 6; ++k) {
        float x, y;
        m.at(v[k]->tex_coord.x * w, v[k]->tex_coord.y * hh, x, y);
        if (std::abs(x - v[k]->position.x) > 0.01f || std::abs(y - v[k]->position.y) > 0.01f) return false;
    }
    return true;
}

}  // namespace

// The pixels a quad (two triangles, one affine map from texels to pixels) can
// change: the image of its picture's visible texels, which already take in
// the texel smooth filtering reads beside them. Without one map for both
// triangles, all of the quad.
PixelBox SdlRenderer::visibleBox(const Handle& h, int firstVertex, int firstIndex) const {
    const PixelBox all{-(1 << 30), -(1 << 30), 1 << 30, 1 << 30};
    const SDL_Vertex* v[6];
    for (int k = 0; k < 6; ++k)
        v[k] = &_recVertices[static_cast<std::size_t>(firstVertex + _recIndices[static_cast<std::size_t>(firstIndex + k)])];
    const float w = static_cast<float>(h.w), hh = static_cast<float>(h.h);
    TexelMap m;
    if (!texelMap(v, w, hh, m)) return all;
    // The texels the quad shows, cut to the visible ones. Past the edge of
    // the picture its edge texels repeat: a visible edge is not cut there.
    float sa = 1e30f, sb = -1e30f, ta = 1e30f, tb = -1e30f;
    for (const SDL_Vertex* p : v) {
        sa = std::min(sa, p->tex_coord.x * w), sb = std::max(sb, p->tex_coord.x * w);
        ta = std::min(ta, p->tex_coord.y * hh), tb = std::max(tb, p->tex_coord.y * hh);
    }
    if (h.x0 > 0) sa = std::max(sa, static_cast<float>(h.x0));
    if (h.x1 < h.w) sb = std::min(sb, static_cast<float>(h.x1));
    if (h.y0 > 0) ta = std::max(ta, static_cast<float>(h.y0));
    if (h.y1 < h.h) tb = std::min(tb, static_cast<float>(h.y1));
    if (sa >= sb || ta >= tb) return {};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float s : {sa, sb})
        for (float t : {ta, tb}) {
            float x, y;
            m.at(s, t, x, y);
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}

PixelBox SdlRenderer::coreBox(const Handle& h, int firstVertex, int firstIndex) const {
    if (h.core.empty()) return {};
    const SDL_Vertex* v[6];
    for (int k = 0; k < 6; ++k) {
        v[k] = &_recVertices[static_cast<std::size_t>(firstVertex + _recIndices[static_cast<std::size_t>(firstIndex + k)])];
        if (v[k]->color.a != 255) return {};
    }
    const float w = static_cast<float>(h.w), hh = static_cast<float>(h.h);
    TexelMap m;
    if (!texelMap(v, w, hh, m) || std::abs(m.dsy) > 1e-4f || std::abs(m.dtx) > 1e-4f) return {};
    float sa = 1e30f, sb = -1e30f, ta = 1e30f, tb = -1e30f;
    for (const SDL_Vertex* p : v) {
        sa = std::min(sa, p->tex_coord.x * w), sb = std::max(sb, p->tex_coord.x * w);
        ta = std::min(ta, p->tex_coord.y * hh), tb = std::max(tb, p->tex_coord.y * hh);
    }
    // Smooth filtering reads the texels on either side of a point half a
    // texel off their centres: inside by half a texel, it reads only the core.
    sa = std::max(sa, static_cast<float>(h.core.x0) + 0.5f), sb = std::min(sb, static_cast<float>(h.core.x1) - 0.5f);
    ta = std::max(ta, static_cast<float>(h.core.y0) + 0.5f), tb = std::min(tb, static_cast<float>(h.core.y1) - 0.5f);
    if (sa >= sb || ta >= tb) return {};
    float x0, y0, x1, y1;
    m.at(sa, ta, x0, y0);
    m.at(sb, tb, x1, y1);
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    // Pixels whose centres lie inside, less one all round for the
    // rasteriser's own rounding.
    const PixelBox b{static_cast<int>(std::ceil(x0 - 0.5f)) + 1, static_cast<int>(std::ceil(y0 - 0.5f)) + 1,
                     static_cast<int>(std::floor(x1 - 0.5f)), static_cast<int>(std::floor(y1 - 0.5f))};
    return b.empty() ? PixelBox{} : b;
}

}  // namespace engine
