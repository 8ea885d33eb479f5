// Frames drawn only where they changed. While a frame is drawn its draws onto
// the frame are only written down; at its end they are compared with the
// last frame's, and drawn for real inside the boxes that changed, clipped to
// each, over what the window or the frame texture still holds. Draws into
// render textures go ahead at once, as before.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/render/SdlHandle.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

// Past this share of the frame, one whole redraw costs less than boxes.
constexpr double kWholeShare = 0.6;
// The least pixels of a box an opaque picture must cover for what is under
// them to be left out, at the cost of drawing round them in four pieces.
constexpr long long kLeastCut = 32 * 32;

SDL_Rect sdlRect(const PixelBox& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

bool sameBox(const PixelBox& a, const PixelBox& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

void SdlRenderer::setDamageTracking(bool on) {
    if (on == _damageOn) return;
    _damageOn = on;
    _damage.forget();
    _checkedW = _checkedH = -1;  // whether the window keeps its pixels is asked again
}

void SdlRenderer::record(Texture2D* tex, int mode, bool exact, const Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount) {
    Recorded r{tex, mode, exact, {}, false, static_cast<int>(_recVertices.size()),
               static_cast<int>(_recIndices.size()), indexCount, {}, {}, 0, 0};
    const auto& clips = _levels.front().clips;
    if (!clips.empty()) {
        const Rect& c = clips.back();
        r.clipped = true;
        r.clip = {static_cast<int>(c.origin.x), static_cast<int>(c.origin.y),
                  static_cast<int>(c.origin.x + c.size.width), static_cast<int>(c.origin.y + c.size.height)};
    }
    const float h = targetHeight();
    for (int i = 0; i < vertexCount; ++i) _recVertices.push_back(sdlVertex(vertices[i], h));
    _recIndices.insert(_recIndices.end(), indices, indices + indexCount);
    if (mode == SDL_BLENDMODE_NONE && vertexCount == 4) {
        // An opaque rectangle on whole pixels leaves nothing of what is under it.
        const SDL_Vertex* q = &_recVertices[_recVertices.size() - 4];
        float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
        for (int i = 1; i < 4; ++i) {
            x0 = std::min(x0, q[i].position.x), x1 = std::max(x1, q[i].position.x);
            y0 = std::min(y0, q[i].position.y), y1 = std::max(y1, q[i].position.y);
        }
        bool upright = x0 == std::round(x0) && x1 == std::round(x1) && y0 == std::round(y0) && y1 == std::round(y1);
        for (int i = 0; upright && i < 4; ++i)
            upright = (q[i].position.x == x0 || q[i].position.x == x1) && (q[i].position.y == y0 || q[i].position.y == y1);
        if (upright) {
            r.cover = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
            if (r.clipped) r.cover = r.cover.meet(r.clip);
        }
    }
    _recorded.push_back(std::move(r));
}

void SdlRenderer::dropRecorded() {
    _recorded.clear();
    _recVertices.clear();
    _recIndices.clear();
    _recBoxes.clear();
}

void SdlRenderer::noteTargetChanged(Texture2D* target) {
    if (auto* h = target ? static_cast<Handle*>(target->getBackendHandle()) : nullptr)
        h->serial = Handle::nextSerial();
}

// One entry per quad (six indices), so that scattered particles drawn in one
// call change only their own few pixels.
std::vector<FrameDamage::Entry> SdlRenderer::describeRecorded() {
    std::vector<FrameDamage::Entry> entries;
    _recBoxes.clear();
    const int overMode = static_cast<int>(premultipliedBlend());
    const PixelBox target{0, 0, _frameW, _frameH};
    for (Recorded& r : _recorded) {
        uint64_t base = 0;
        if (r.tex) {
            textureFor(r.tex.get());  // uploads what changed since it was drawn
            const auto* h = static_cast<const Handle*>(r.tex->getBackendHandle());
            base = mix(base, h ? h->serial : 0);
        }
        base = mix(base, static_cast<uint64_t>(static_cast<uint32_t>(r.mode)));
        if (r.clipped)
            base = mix(mix(base, (static_cast<uint64_t>(r.clip.x0) << 32) | static_cast<uint32_t>(r.clip.y0)),
                       (static_cast<uint64_t>(r.clip.x1) << 32) | static_cast<uint32_t>(r.clip.y1));
        const PixelBox limit = r.clipped ? target.meet(r.clip) : target;
        // Clear margins of a picture change no pixel under them.
        const Handle* visible = nullptr;
        if (r.tex)
            if (const auto* h = static_cast<const Handle*>(r.tex->getBackendHandle());
                h && (h->x0 > 0 || h->y0 > 0 || h->x1 < h->w || h->y1 < h->h))
                visible = h;
        const int step = r.indexCount % 6 == 0 ? 6 : r.indexCount;
        r.box = {};
        r.firstEntry = static_cast<int>(entries.size());
        for (int at = 0; at < r.indexCount; at += step) {
            uint64_t key = base;
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int k = at; k < at + step; ++k) {
                const SDL_Vertex& v = _recVertices[static_cast<std::size_t>(r.firstVertex + _recIndices[r.firstIndex + k])];
                uint32_t words[5];
                std::memcpy(words, &v.position, 8);
                std::memcpy(words + 2, &v.color, 4);
                std::memcpy(words + 3, &v.tex_coord, 8);
                for (uint32_t w : words) key = mix(key, w);
                x0 = std::min(x0, v.position.x), x1 = std::max(x1, v.position.x);
                y0 = std::min(y0, v.position.y), y1 = std::max(y1, v.position.y);
            }
            // A pixel is drawn when its centre is inside; one more all round
            // leaves room for the rasteriser's own rounding.
            PixelBox box{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
                         static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
            if (visible && step == 6) box = box.meet(visibleBox(*visible, r.firstVertex, r.firstIndex + at));
            box = box.meet(limit);
            r.box = r.box.join(box);
            entries.push_back({key, box});
            _recBoxes.push_back(box);
        }
        r.entryCount = static_cast<int>(entries.size()) - r.firstEntry;
        // A blended picture covers what is under it where it is opaque.
        if (r.cover.empty() && r.tex && r.indexCount == 6 && (r.mode == SDL_BLENDMODE_NONE || r.mode == overMode))
            if (const auto* h = static_cast<const Handle*>(r.tex->getBackendHandle())) {
                r.cover = coreBox(*h, r.firstVertex, r.firstIndex).meet(limit);
                if (r.cover.empty()) r.cover = {};
            }
    }
    return entries;
}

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

void SdlRenderer::resolveFrame() {
    _recording = false;
    flush();
    bool whole = false;
    const int age = _levels.front().texture ? 1 : _windowAge;
    std::vector<FrameDamage::Entry> entries = describeRecorded();
    std::vector<PixelBox> boxes = _damage.update(entries, age, whole);
    long long area = 0;
    for (const PixelBox& b : boxes) area += b.area();
    const double share = static_cast<double>(area) / (static_cast<double>(_frameW) * _frameH);
    // The screen changed as a whole (a zoom, another scene): what was worth
    // keeping under it before says nothing now.
    if (whole || share > kWholeShare) forgetUnderChoice();
    if (share > kWholeShare || _wholeNext) whole = true;
    _wholeNext = false;
    _stats.damageBoxes = whole ? 0 : static_cast<unsigned>(boxes.size());
    _stats.redrawn = whole ? 1.0f : static_cast<float>(share);
    // A whole frame draws everything anyway; a copy under it would only add.
    // Left alone, the copy still matches the list it was last brought up to.
    std::size_t under = chooseUnder(_damage.changes(), boxes);
    if (whole) under = 0;
    if (under == 0 || !updateUnder(under, entries)) {
        bindTarget(_levels.front().texture);
        replay(boxes, whole, 0, _recorded.size(), nullptr);
    } else {
        bindTarget(_levels.front().texture);
        replay(boxes, false, under, _recorded.size(), _under);
    }
    dropRecorded();
    applyClip();
}

// Marks the quads of particle systems among draws [first, last) that can be
// drawn after every box, whole: each lies inside one box (so it paints no
// pixel outside them) and nothing drawn after it meets it, neither a later
// draw nor a later quad of its own drawn in the boxes (so it lands on the
// same pixels under it, and under the same pixels over it, as in order).
void SdlRenderer::findLate(const std::vector<PixelBox>& boxes, std::size_t first, std::size_t last) {
    bool any = false;
    for (std::size_t i = first; i < last && !any; ++i) any = _recorded[i].entryCount > 1;
    if (!any) return;
    _late.assign(_recBoxes.size(), 0);
    auto inBox = [&](const PixelBox& q) {
        for (const PixelBox& b : boxes)
            if (sameBox(b.meet(q), q)) return true;
        return false;
    };
    // The boxes of everything drawn after, from the top of the list down;
    // quads that are drawn late themselves are left out, as their order
    // among themselves is kept.
    std::vector<PixelBox> over;
    for (std::size_t i = last; i-- > first;) {
        const Recorded& rec = _recorded[i];
        if (rec.box.empty()) continue;
        if (rec.entryCount <= 1) {
            over.push_back(rec.box);
            continue;
        }
        for (int q = rec.entryCount; q-- > 0;) {
            const auto entry = static_cast<std::size_t>(rec.firstEntry + q);
            const PixelBox& qb = _recBoxes[entry];
            if (qb.empty()) continue;
            bool free = inBox(qb);
            for (std::size_t k = 0; free && k < over.size(); ++k) free = over[k].meet(qb).empty();
            if (free) {
                _late[entry] = 1;
                ++_stats.late;
            } else {
                over.push_back(qb);
            }
        }
    }
}

// Adds indices [from, to) of a recorded draw to the batch, and the vertices
// they use.
void SdlRenderer::sendIndices(const Recorded& rec, int from, int to) {
    int lowest = 0, highest = -1;
    for (int k = from; k < to; ++k) {
        const int v = _recIndices[static_cast<std::size_t>(rec.firstIndex + k)];
        lowest = k == from ? v : std::min(lowest, v);
        highest = std::max(highest, v);
    }
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), _recVertices.begin() + rec.firstVertex + lowest,
                     _recVertices.begin() + rec.firstVertex + highest + 1);
    for (int k = from; k < to; ++k)
        _indices.push_back(base + _recIndices[static_cast<std::size_t>(rec.firstIndex + k)] - lowest);
}

void SdlRenderer::replay(const std::vector<PixelBox>& boxes, bool whole, std::size_t first, std::size_t last,
                         SDL_Texture* under) {
    const Color4B& c = _clearColour;
    const PixelBox all{0, 0, _frameW, _frameH};
    long long work = 0;
    bool lateDone = false;  // the late quads are being drawn
    PixelBox scissor;
    auto clipTo = [&](const PixelBox& b) {
        if (sameBox(b, scissor)) return;
        flush();
        scissor = b;
        const SDL_Rect r = sdlRect(b);
        SDL_RenderSetClipRect(_sdl, whole && sameBox(b, all) ? nullptr : &r);
    };
    // The clear colour, or the kept copy of what is under the first draw.
    auto ground = [&](const PixelBox& p) {
        flush();
        scissor = {-1, -1, -1, -1};
        clipTo(p);
        work += 10 * p.area();
        const SDL_Rect box = sdlRect(p);
        if (under) {
            SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(_sdl, under, &box, &box);
            ++_stats.batches;
        } else if (whole) {
            SDL_RenderClear(_sdl);
        } else {
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
            SDL_RenderFillRect(_sdl, &box);
        }
    };
    // Draws [from, to) clipped to `within`, in their own blend mode or, where
    // they paint opaque texels over all of it, with blending off: the same
    // pixels for less.
    auto send = [&](const PixelBox& within, std::size_t from, std::size_t to, bool unblended = false) {
        for (std::size_t i = from; i < to; ++i) {
            const Recorded& rec = _recorded[i];
            const int mode = unblended ? static_cast<int>(SDL_BLENDMODE_NONE) : rec.mode;
            const PixelBox s = rec.clipped ? within.meet(rec.clip) : within;
            if (s.empty() || rec.box.meet(within).empty()) continue;
            SDL_Texture* tex = rec.tex ? textureFor(rec.tex.get()) : nullptr;
            if (rec.tex && !tex) continue;
            if (tex != _batchTexture || mode != _batchBlend || !sameBox(s, scissor)) {
                flush();
                clipTo(s);
                _batchTexture = tex;
                _batchHandle = rec.tex ? static_cast<Handle*>(rec.tex->getBackendHandle()) : nullptr;
                _batchBlend = mode;
                _batchExact = true;
            }
            if (tex) _batchExact = _batchExact && rec.exact;
            // A particle system is one draw with quads all over the frame:
            // only those that meet this box are sent, with their own vertices.
            if (rec.entryCount <= 1) {
                work += pixelCost(rec, mode) * rec.box.meet(s).area();
                sendIndices(rec, 0, rec.indexCount);
                continue;
            }
            const int step = rec.indexCount / rec.entryCount;
            for (int q = 0; q < rec.entryCount; ++q) {
                const auto entry = static_cast<std::size_t>(rec.firstEntry + q);
                if (!lateDone && !_late.empty() && _late[entry]) continue;
                const PixelBox quad = _recBoxes[entry].meet(s);
                if (quad.empty()) continue;
                work += pixelCost(rec, mode) * quad.area();
                sendIndices(rec, q * step, (q + 1) * step);
            }
        }
    };
    _late.clear();
    if (!whole) findLate(boxes, first, last);
    std::vector<PixelBox> areas = whole ? std::vector<PixelBox>{all} : boxes;
    std::vector<PixelBox> pieces;
    for (const PixelBox& area : areas) {
        SDL_SetRenderDrawColor(_sdl, timesAlpha(c.r, c.a), timesAlpha(c.g, c.a), timesAlpha(c.b, c.a), c.a);
        // Under a draw that paints over all of the box nothing shows; under
        // one that paints over much of it (an animal's body), only around it.
        // A whole frame, which the boxes are compared with, only skips the
        // clear under a background.
        std::size_t from = first, split = last, bottom = last;
        bool hidden = false;
        PixelBox core;
        for (std::size_t i = first; i < last; ++i) {
            const Recorded& rec = _recorded[i];
            if (rec.box.meet(area).empty()) continue;
            bottom = std::min(bottom, i);
            const PixelBox over = rec.cover.meet(area);
            if (sameBox(over, area) && !area.empty()) {
                from = i, hidden = true, core = {}, split = last;
            } else if (!whole && over.area() > core.area()) {
                core = over, split = i;
            }
            if (whole) break;
        }
        pieces.clear();
        // Each piece round the core costs a batch of its own: only for a core
        // big enough, and much of the box.
        const bool cut = split < last && core.area() >= kLeastCut && 4 * core.area() >= area.area();
        if (cut || (hidden && from > bottom)) ++_stats.cut;
        if (cut) {
            for (const PixelBox& p : {PixelBox{area.x0, area.y0, area.x1, core.y0}, PixelBox{area.x0, core.y1, area.x1, area.y1},
                                      PixelBox{area.x0, core.y0, core.x0, core.y1}, PixelBox{core.x1, core.y0, area.x1, core.y1}})
                if (!p.empty()) pieces.push_back(p);
        } else {
            split = last;
            pieces.push_back(area);
        }
        if (!hidden)
            for (const PixelBox& p : pieces) ground(p);
        if (cut) {
            for (const PixelBox& p : pieces) send(p, from, split + 1);
            send(core, split, split + 1, true);
            send(area, split + 1, last);
        } else if (hidden && !whole) {
            send(area, from, from + 1, true);
            send(area, from + 1, last);
        } else {
            send(area, from, last);
        }
        flush();
    }
    // Particles that lie inside a box with nothing over them, drawn once
    // each, whole, after every box: one batch a system instead of one a box.
    if (!_late.empty()) {
        lateDone = true;
        for (std::size_t i = first; i < last; ++i) {
            const Recorded& rec = _recorded[i];
            if (rec.entryCount <= 1) continue;
            const int step = rec.indexCount / rec.entryCount;
            SDL_Texture* tex = rec.tex ? textureFor(rec.tex.get()) : nullptr;
            if (rec.tex && !tex) continue;
            for (int q = 0; q < rec.entryCount; ++q) {
                const auto entry = static_cast<std::size_t>(rec.firstEntry + q);
                if (!_late[entry]) continue;
                if (tex != _batchTexture || rec.mode != _batchBlend || !sameBox(all, scissor)) {
                    flush();
                    clipTo(all);
                    _batchTexture = tex;
                    _batchHandle = rec.tex ? static_cast<Handle*>(rec.tex->getBackendHandle()) : nullptr;
                    _batchBlend = rec.mode;
                    _batchExact = rec.exact;
                }
                work += pixelCost(rec) * _recBoxes[entry].area();
                sendIndices(rec, q * step, (q + 1) * step);
            }
        }
        flush();
        _late.clear();
    }
    _stats.work += static_cast<float>(static_cast<double>(work) / (10.0 * _frameW * _frameH));
}

// Draws two frames of nearly black, told apart by their blue, and reads which
// one the window holds after showing both: the last (a window that keeps its
// pixels), the one before (two buffers in turn), or neither.
int SdlRenderer::measureWindowAge() {
    auto show = [this](uint8_t blue) {
        SDL_SetRenderDrawColor(_sdl, 0, 0, blue, 255);
        SDL_RenderClear(_sdl);
        SDL_RenderPresent(_sdl);
    };
    show(1);
    show(2);
    uint8_t px[4] = {};
    SDL_Rect one{0, 0, 1, 1};
    if (SDL_RenderReadPixels(_sdl, &one, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return 0;
    if (px[0] != 0 || px[1] != 0) return 0;
    return px[2] == 2 ? 1 : px[2] == 1 ? 2 : 0;
}

}  // namespace engine
