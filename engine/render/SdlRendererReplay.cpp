// Drawing the boxes that changed: each over its ground (the clear colour or
// the kept bottom's copy), what is under an opaque picture left out, the
// draws clipped to it; then particles with nothing over them, once each.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SdlHandle.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// The least pixels of a box an opaque picture must cover for what is under
// them to be left out, at the cost of drawing round them in four pieces.
constexpr long long kLeastCut = 32 * 32;


SDL_Rect sdlRect(const PixelBox& b) { return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}; }

bool sameBox(const PixelBox& a, const PixelBox& b) {
    return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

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
    // The pieces lie inside `within` and are each drawn whole, so one clip
    // serves them all, and SDL sends them as one draw.
    auto ground = [&](const std::vector<PixelBox>& ps, const PixelBox& within) {
        flush();
        scissor = {-1, -1, -1, -1};
        clipTo(within);
        if (under) {
            SDL_SetTextureBlendMode(under, SDL_BLENDMODE_NONE);
            ++_stats.batches;
        } else if (!whole) {
            SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
        }
        for (const PixelBox& p : ps) {
            work += 10 * p.area();
            const SDL_Rect box = sdlRect(p);
            if (under) SDL_RenderCopy(_sdl, under, &box, &box);
            else if (whole) SDL_RenderClear(_sdl);
            else SDL_RenderFillRect(_sdl, &box);
        }
    };
    // Goes on with the open batch when the draw fits it, else starts one.
    auto batch = [&](const Recorded& rec, SDL_Texture* tex, int mode, const PixelBox& clip) {
        if (tex != _batchTexture || mode != _batchBlend || !sameBox(clip, scissor)) {
            flush();
            clipTo(clip);
            _batchTexture = tex;
            _batchHandle = rec.tex ? static_cast<Handle*>(rec.tex->getBackendHandle()) : nullptr;
            _batchBlend = mode;
            _batchExact = true;
        }
        if (tex) _batchExact = _batchExact && rec.exact;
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
            batch(rec, tex, mode, s);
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
        bool cut = split < last && core.area() >= kLeastCut && 4 * core.area() >= area.area();
        if (cut) {
            for (const PixelBox& p : {PixelBox{area.x0, area.y0, area.x1, core.y0}, PixelBox{area.x0, core.y1, area.x1, area.y1},
                                      PixelBox{area.x0, core.y0, core.x0, core.y1}, PixelBox{core.x1, core.y0, area.x1, core.y1}})
                if (!p.empty()) pieces.push_back(p);
            // Worth it only when the pixels left out cost more than the
            // batches the pieces add: each draw under the core, and the
            // picture itself, is sent once a piece, and the core once more.
            const Recorded& top = _recorded[split];
            long long saved = (hidden ? 0 : 10 * core.area()) + (pixelCost(top) - pixelCost(top, SDL_BLENDMODE_NONE)) * core.area();
            long long lower = 0;
            for (std::size_t i = from; i < split; ++i) {
                const Recorded& rec = _recorded[i];
                if (rec.box.meet(area).empty()) continue;
                ++lower;
                saved += pixelCost(rec) * rec.box.meet(core).area();
            }
            const long long added = static_cast<long long>(pieces.size() - 1) * (lower + 1) + 1;
            cut = saved > added * _batchCost;
        }
        if (cut || (hidden && from > bottom)) ++_stats.cut;
        if (!cut) {
            split = last;
            pieces.assign(1, area);
        }
        if (!hidden) ground(pieces, area);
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
                batch(rec, tex, rec.mode, all);
                work += pixelCost(rec) * _recBoxes[entry].area();
                sendIndices(rec, q * step, (q + 1) * step);
            }
        }
        flush();
        _late.clear();
    }
    _stats.work += static_cast<float>(static_cast<double>(work) / (10.0 * _frameW * _frameH));
}

}  // namespace engine
