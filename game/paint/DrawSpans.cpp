#include "paint/DrawSpans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using Run = std::pair<int, int>;

// Largest w with w * w < n, for n > 0.
int halfWidth(int64_t n) {
    auto w = static_cast<int64_t>(std::sqrt(static_cast<double>(n - 1)));
    while ((w + 1) * (w + 1) < n) ++w;
    while (w > 0 && w * w >= n) --w;
    return static_cast<int>(w);
}

// The bands of a stroke follow one another: every row meets a run of
// consecutive bands, and neighbouring bands touch, so a row's share of them
// is one run from the first band's left to the last one's right. Returns the
// bands in the order their rows climb, or nothing when they are no such chain.
bool chainOrder(std::vector<const DrawRect*>& bands) {
    if (bands.size() < 2) return true;
    if (bands.front()->bottom > bands.back()->bottom) std::reverse(bands.begin(), bands.end());
    const bool rightwards = bands.front()->left <= bands.back()->left;
    for (std::size_t k = 1; k < bands.size(); ++k) {
        const DrawRect& a = *bands[k - 1];
        const DrawRect& b = *bands[k];
        if (b.bottom < a.bottom || b.top < a.top) return false;
        if (rightwards ? (b.left < a.left || b.right < a.right) : (b.left > a.left || b.right > a.right)) return false;
        if (b.left > a.right + 1 || a.left > b.right + 1) return false;
    }
    return true;
}

}  // namespace

void DrawSpans::build(const std::vector<DrawRect>& areas, int radius, int width, int height,
                      std::vector<DrawSpan>& out) {
    out.clear();
    if (areas.empty() || width <= 0 || height <= 0) return;
    std::vector<const DrawRect*> circles, bands;
    int lo = areas.front().bottom, hi = areas.front().top;
    for (const DrawRect& a : areas) {
        (a.circle ? circles : bands).push_back(&a);
        lo = std::min(lo, a.bottom), hi = std::max(hi, a.top);
    }
    lo = std::max(lo, 0), hi = std::min(hi, height - 1);
    const bool chain = chainOrder(bands);
    const int64_t r2 = static_cast<int64_t>(radius) * radius;

    std::vector<Run> runs;
    std::size_t first = 0;  // chain: the first band whose top reaches the row
    long last = -1;         // chain: the last band whose bottom is at or below it
    for (int y = lo; y <= hi; ++y) {
        runs.clear();
        for (const DrawRect* c : circles) {
            if (y < c->bottom || y > c->top) continue;
            const int64_t dy = y - c->centreY;
            if (r2 - dy * dy <= 0) continue;
            const int w = halfWidth(r2 - dy * dy);
            const int x0 = std::max(c->left, c->centreX - w), x1 = std::min(c->right, c->centreX + w);
            if (x0 <= x1) runs.emplace_back(x0, x1);
        }
        if (chain) {
            while (first < bands.size() && bands[first]->top < y) ++first;
            while (last + 1 < static_cast<long>(bands.size()) && bands[last + 1]->bottom <= y) ++last;
            if (!bands.empty() && static_cast<long>(first) <= last) {
                const DrawRect& a = *bands[first];
                const DrawRect& b = *bands[static_cast<std::size_t>(last)];
                runs.emplace_back(std::min(a.left, b.left), std::max(a.right, b.right));
            }
        } else {
            for (const DrawRect* b : bands)
                if (y >= b->bottom && y <= b->top) runs.emplace_back(b->left, b->right);
        }
        if (runs.empty()) continue;
        std::sort(runs.begin(), runs.end());
        const int row = height - 1 - y;
        int x0 = runs.front().first, x1 = runs.front().second;
        auto emit = [&] {
            const int a = std::max(x0, 0), b = std::min(x1, width - 1);
            if (a <= b) out.push_back({row, a, b});
        };
        for (std::size_t k = 1; k < runs.size(); ++k) {
            if (runs[k].first > x1 + 1) {
                emit();
                x0 = runs[k].first;
            }
            x1 = std::max(x1, runs[k].second);
        }
        emit();
    }
}
