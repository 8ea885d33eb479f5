// The bottom of the draw list, kept composed in a frame-sized texture. A box
// that changed then costs one copy of its pixels plus the draws above,
// instead of every draw down to the background. The copy is itself brought
// again whenever its own draws change. How much of the list it holds is
// chosen by what the boxes of recent frames would have cost with it.
#include <SDL2/SDL.h>

#include <algorithm>
#include <utility>

#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

// How many frames a choice of how much to keep stands: moving it costs
// drawing the draws in between into the copy again.
constexpr int kRound = 30;
// The most places tried for the top of the copy in one frame.
constexpr std::size_t kTries = 14;

long long areaWithin(const PixelBox& b, const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& x : boxes) a += b.meet(x).area();
    return a;
}

}  // namespace

// Tenths of the cost of a pixel of the copy (opaque, one texel a pixel),
// as measured on software GL: smoothing costs a third more, blending a
// smoothed picture twice as much.
long long SdlRenderer::pixelCost(const Recorded& r, int mode) const {
    const bool opaque = mode == SDL_BLENDMODE_NONE;
    if (!r.tex) return opaque ? 10 : 11;
    return opaque ? (r.exact ? 10 : 13) : (r.exact ? 11 : 20);
}

std::size_t SdlRenderer::chooseUnder(const std::vector<FrameDamage::Change>& changes,
                                     const std::vector<PixelBox>& boxes) {
    const std::size_t n = _recorded.size();
    if (!_keepBottom) return 0;
    if (boxes.empty()) return std::min(_underCount, n);  // nothing to draw, nothing learnt
    // What each draw costs inside the boxes and over the whole frame, summed
    // from the top and from the bottom of the list.
    // A draw's quads are met only against the boxes its whole box meets, and
    // a draw of one quad is its whole box.
    std::vector<long long> above(n + 1, 0), under(n + 1, 0);
    std::vector<PixelBox> near;
    for (std::size_t i = n; i-- > 0;) {
        const Recorded& r = _recorded[i];
        near.clear();
        long long a = 0;
        for (const PixelBox& b : boxes) {
            const long long m = r.box.meet(b).area();
            if (m > 0) near.push_back(b), a += m;
        }
        if (a > 0 && r.entryCount > 1) {
            a = 0;
            for (int q = 0; q < r.entryCount; ++q) a += areaWithin(_recBoxes[static_cast<std::size_t>(r.firstEntry + q)], near);
        }
        above[i] = above[i + 1] + pixelCost(r) * a;
    }
    for (std::size_t i = 0; i < n; ++i) under[i + 1] = under[i] + pixelCost(_recorded[i]) * _recorded[i].box.area();
    long long copied = 0;
    for (const PixelBox& b : boxes) copied += 10 * b.area();
    const std::size_t firstChange = changes.empty() ? 0 : changes.front().at;
    // With the bottom `count` draws kept: the copy made again whole when any
    // of them changed, one copy of every box, the draws above. Without: every
    // draw in the boxes.
    auto cost = [&](std::size_t count) {
        if (count == 0) return above[0];
        const Recorded& top = _recorded[count - 1];
        const bool changed = changes.empty() || firstChange < static_cast<std::size_t>(top.firstEntry + top.entryCount);
        return (changed ? under[count] : 0) + copied + above[count];
    };
    // Tried: none, what is kept now, and under each run of changed draws.
    std::vector<std::size_t> tries{0, std::min(_underCount, n)};
    std::size_t r = 0, last = 0;
    for (const FrameDamage::Change& c : changes) {
        while (r < n && static_cast<std::size_t>(_recorded[r].firstEntry + _recorded[r].entryCount) <= c.at) ++r;
        if (r > 0 && r > last + 1) tries.push_back(r);
        last = r;
        if (tries.size() == kTries) break;
    }
    for (const Tally& t : _underTally) tries.push_back(std::min(t.count, n));
    std::sort(tries.begin(), tries.end());
    tries.erase(std::unique(tries.begin(), tries.end()), tries.end());
    for (std::size_t count : tries) {
        auto it = std::find_if(_underTally.begin(), _underTally.end(), [count](const Tally& t) { return t.count == count; });
        if (it == _underTally.end()) it = _underTally.insert(_underTally.end(), Tally{count, 0, 0});
        it->cost += cost(count);
        ++it->frames;
    }
    // What would have cost least a frame over a round of frames stands for
    // the next round, so that a draw that changes now and then lower down
    // does not make the copy again and again.
    if (++_underRound == kRound) {
        const Tally* best = nullptr;
        for (const Tally& t : _underTally)
            if (!best || t.cost * best->frames < best->cost * t.frames) best = &t;
        _underCount = best ? best->count : 0;
        _underTally.clear();
        _underRound = 0;
    }
    return std::min(_underCount, n);
}

void SdlRenderer::forgetUnderChoice() {
    _underCount = 0;
    _underTally.clear();
    _underRound = 0;
}

bool SdlRenderer::updateUnder(std::size_t count, const std::vector<FrameDamage::Entry>& entries) {
    if (!_under) {
        _under = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _frameW, _frameH);
        if (!_under) return false;
        SDL_SetTextureBlendMode(_under, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_under, SDL_ScaleModeNearest);
        _underKnown = false;
    }
    if (!(_clearColour == _underClear)) _underKnown = false;
    _underClear = _clearColour;
    // What it holds is still right when the same quads, touching the same
    // pixels, come in the same order (quads off the frame change nothing).
    const Recorded& top = _recorded[count - 1];
    std::vector<uint64_t>& keys = _underNext;
    keys.clear();
    for (std::size_t i = 0; i < static_cast<std::size_t>(top.firstEntry + top.entryCount); ++i)
        if (!entries[i].box.empty()) keys.push_back(entries[i].key);
    // Drawn again in full whenever any of it changed: draws clipped to a box
    // inside a texture can come out a step apart from the same draws on the
    // window (software GL takes another path for them), and the copy must
    // hold exactly what a whole frame would.
    const bool whole = !_underKnown || keys != _underKeys;
    std::swap(_underKeys, keys);
    _underKnown = true;
    // Made again two frames running: it changes too often to be worth it.
    if (whole && _underRemade) forgetUnderChoice();
    _underRemade = whole;
    if (whole) {
        SDL_SetRenderTarget(_sdl, _under);
        replay({}, true, 0, count, nullptr);
    }
    _stats.kept = static_cast<unsigned>(count);
    _stats.keptRedrawn = whole ? 1.0f : 0.0f;
    return true;
}

}  // namespace engine
