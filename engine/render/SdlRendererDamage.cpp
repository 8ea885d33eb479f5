// Frames drawn only where they changed. While a frame is drawn its draws onto
// the frame are only written down; at its end they are compared with the
// last frame's, and drawn for real inside the boxes that changed, clipped to
// each, over what the window or the frame texture still holds
// (SdlRendererReplay.cpp). Draws into render textures go ahead at once, as
// before.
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