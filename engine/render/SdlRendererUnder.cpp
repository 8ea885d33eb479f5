// The bottom of the draw list, kept composed in a frame-sized texture. A box
// that changed then costs one copy of its pixels plus the draws above,
// instead of every draw down to the background. The copy is itself brought
// again whenever its own draws change. How much of the list it holds is
// chosen by what the boxes of recent frames would have cost with it.
#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

// How many frames a choice of how much to keep stands: moving it costs
// drawing the draws in between into the copy again.
constexpr int kRound = 30;
// The lowest places tried for the top of the copy.
constexpr std::size_t kTries = 12;

long long areaWithin(const PixelBox& b, const std::vector<PixelBox>& boxes) {
    long long a = 0;
    for (const PixelBox& x : boxes) a += b.meet(x).area();
    return a;
}

}  // namespace

// Tenths of the cost of a pixel of the copy (opaque, one texel a pixel),
// as measured on software GL: smoothing costs a third more, blending a
// smoothed picture twice as much.
long long SdlRenderer::pixelCost(const Recorded& r) const {
    const bool opaque = r.mode == SDL_BLENDMODE_NONE;
    if (!r.tex) return opaque ? 10 : 11;
    return opaque ? (r.exact ? 10 : 13) : (r.exact ? 11 : 20);
}

long long SdlRenderer::drawCost(std::size_t first, std::size_t last, const std::vector<PixelBox>& boxes) const {
    long long cost = 0;
    for (std::size_t i = first; i < last; ++i) {
        const Recorded& r = _recorded[i];
        if (areaWithin(r.box, boxes) == 0) continue;
        long long a = 0;
        for (int q = 0; q < r.entryCount; ++q) a += areaWithin(_recBoxes[static_cast<std::size_t>(r.firstEntry + q)], boxes);
        cost += pixelCost(r) * a;
    }
    return cost;
}

std::size_t SdlRenderer::chooseUnder(const std::vector<FrameDamage::Change>& changes,
                                     const std::vector<PixelBox>& boxes) {
    if (boxes.empty()) return std::min(_underCount, _recorded.size());  // nothing to draw, nothing learnt
    // Where the copy could end: under each run of changed draws.
    std::vector<std::size_t> tops;
    std::size_t r = 0, last = 0;
    for (const FrameDamage::Change& c : changes) {
        while (r < _recorded.size() && static_cast<std::size_t>(_recorded[r].firstEntry + _recorded[r].entryCount) <= c.at)
            ++r;
        if (r > 0 && (tops.empty() || r > last + 1)) tops.push_back(r);
        last = r;
        if (tops.size() == kTries) break;
    }
    // Each frame's cheapest, by what its boxes would cost: with a copy of
    // the draws under the top, those draws again in full when any changed,
    // one copy of every box and the draws above; without, every draw.
    std::size_t best = 0;
    long long least = drawCost(0, _recorded.size(), boxes);
    long long copied = 0;
    for (const PixelBox& b : boxes) copied += 10 * b.area();
    std::vector<PixelBox> under;
    const std::vector<PixelBox> all{{0, 0, _frameW, _frameH}};
    std::size_t next = 0;
    for (std::size_t top : tops) {
        const std::size_t end = static_cast<std::size_t>(_recorded[top - 1].firstEntry + _recorded[top - 1].entryCount);
        for (; next < changes.size() && changes[next].at < end; ++next) FrameDamage::add(under, changes[next].box);
        const long long cost =
            (under.empty() ? 0 : drawCost(0, top, all)) + copied + drawCost(top, _recorded.size(), boxes);
        if (cost < least) least = cost, best = top;
    }
    // The one found cheapest most often in a round of frames stands for the
    // next round, so that the copy is not made again and again.
    auto it = std::find_if(_underVotes.begin(), _underVotes.end(), [best](const auto& v) { return v.first == best; });
    if (it == _underVotes.end()) _underVotes.push_back({best, 1});
    else ++it->second;
    if (++_underRound == kRound) {
        _underCount = std::max_element(_underVotes.begin(), _underVotes.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second || (a.second == b.second && a.first > b.first);
                      })->first;
        _underVotes.clear();
        _underRound = 0;
    }
    return std::min(_underCount, _recorded.size());
}

bool SdlRenderer::updateUnder(std::size_t count, const std::vector<FrameDamage::Entry>& entries) {
    if (!_under) {
        _under = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, _frameW, _frameH);
        if (!_under) return false;
        SDL_SetTextureBlendMode(_under, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(_under, SDL_ScaleModeNearest);
        _underDamage.forget();
    }
    if (!(_clearColour == _underClear)) _underDamage.forget();
    _underClear = _clearColour;
    const Recorded& top = _recorded[count - 1];
    std::vector<FrameDamage::Entry> kept(entries.begin(), entries.begin() + top.firstEntry + top.entryCount);
    bool whole = false;
    std::vector<PixelBox> boxes = _underDamage.update(std::move(kept), 1, whole);
    // Drawn again in full whenever any of it changed: draws clipped to a box
    // inside a texture can come out a step apart from the same draws on the
    // window (software GL takes another path for them), and the copy must
    // hold exactly what a whole frame would.
    whole = whole || !boxes.empty();
    if (whole) {
        SDL_SetRenderTarget(_sdl, _under);
        replay(boxes, whole, 0, count, nullptr);
    }
    _stats.kept = static_cast<unsigned>(count);
    _stats.keptRedrawn = whole ? 1.0f : 0.0f;
    return true;
}

}  // namespace engine
