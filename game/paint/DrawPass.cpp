/*
 * Turns the circles and bands of one painting step into runs of pixels along the picture's rows
 * and copies those runs from one image buffer to the other. The copy first sorts the areas into
 * the two kinds and tests whether the bands form an orderly chain; if so, two indices that only
 * move forward find each row's share, otherwise the row's runs are collected, sorted and merged.
 * Both ways end in the same local step, which clips a run, copies its bytes and widens the
 * returned box. The work lists and the half-width table are members reused by later calls, so one
 * object cannot serve two copies at once.
 */
#include "paint/DrawPass.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdint>
#include <cstring>

namespace {

// The bands of a stroke follow one another: every row meets a run of
// consecutive bands, and neighbouring bands touch, so a row's share of them
// is one run from the first band's left to the last one's right. Whether
// they are such a chain, climbing (or falling) and going one way sideways.
bool isChain(const std::vector<const DrawRect*>& bands, bool& falling) {
    // Set before the early return, because the caller reads it whatever the answer is.
    falling = bands.size() >= 2 && bands.front()->bottom > bands.back()->bottom;
    if (bands.size() < 2) return true;
    const bool rightwards = bands.front()->left <= bands.back()->left;
    for (std::size_t k = 1; k < bands.size(); ++k) {
        const DrawRect& a = *bands[k - 1];
        const DrawRect& b = *bands[k];
        if (falling ? (b.bottom > a.bottom || b.top > a.top) : (b.bottom < a.bottom || b.top < a.top)) return false;
        if (rightwards ? (b.left < a.left || b.right < a.right) : (b.left > a.left || b.right > a.right)) return false;
        // Columns are inclusive, hence the + 1: a band ending at column 10 touches one starting at
        // 11, but one starting at 12 would leave column 11 bare and break the single run.
        if (b.left > a.right + 1 || a.left > b.right + 1) return false;
    }
    return true;
}

}  // namespace

void DrawBox::add(const DrawBox& o) {
    // Empty boxes stay out of the min and max below: joining {5, 5, 9, 9} with a default box would
    // otherwise stretch it to the corner at 0, 0.
    if (o.empty()) return;
    if (empty()) {
        *this = o;
        return;
    }
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0);
    x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
}

const std::vector<int>& DrawPass::halfWidths(int radius) {
    // Only the table of the last radius is kept, so a stroke with an unchanged brush computes it
    // once.
    if (radius == _halfRadius) return _half;
    _halfRadius = radius;
    _half.assign(static_cast<std::size_t>(std::max(radius, 0)), 0);
    const int64_t r2 = static_cast<int64_t>(radius) * radius;
    for (int dy = 0; dy < radius; ++dy) {
        // The widest w with w² + dy² < r².
        const int64_t room = r2 - static_cast<int64_t>(dy) * dy;
        // The root is only a first guess, and the two loops settle the strict inequality in whole
        // numbers. For radius 5 and dy 3, room is 16 and the guess 4, which is lowered to 3
        // because 4 * 4 is not below 16.
        auto w = static_cast<int64_t>(std::sqrt(static_cast<double>(room)));
        while (w * w >= room) --w;
        while ((w + 1) * (w + 1) < room) ++w;
        _half[static_cast<std::size_t>(dy)] = static_cast<int>(w);
    }
    return _half;
}

// Offsets are worked out from the width of `to` and used in both buffers, at four bytes a pixel,
// so `from` must have the same width and layout for the pixels to line up.
DrawBox DrawPass::copy(const std::vector<DrawRect>& areas, int radius, engine::Image* to,
                       const engine::Image* from) {
    DrawBox box;
    const int width = to->getWidth(), height = to->getHeight();
    if (areas.empty() || width <= 0 || height <= 0) return box;
    _circles.clear();
    _bands.resize(areas.size());
    std::size_t bands = 0;
    int lo = areas.front().bottom, hi = areas.front().top;
    for (const DrawRect& a : areas) {
        if (a.circle) _circles.push_back(&a);
        else _bands[bands++] = &a;
        lo = std::min(lo, a.bottom), hi = std::max(hi, a.top);
    }
    _bands.resize(bands);
    lo = std::max(lo, 0), hi = std::min(hi, height - 1);
    bool falling = false;
    const bool chain = isChain(_bands, falling);
    // The row loop climbs and its two indices never step back, so a falling chain is turned round
    // first. Without a chain the order of the bands does not matter.
    if (falling) std::reverse(_bands.begin(), _bands.end());
    const std::vector<int>& half = halfWidths(radius);
    const long n = static_cast<long>(_bands.size());

    const int right = width - 1;
    const std::size_t end = std::min(to->getDataLen(), from->getDataLen());
    const auto rowPixels = static_cast<std::size_t>(width);
    uint8_t* out = to->getData();
    const uint8_t* in = from->getData();
    int bx0 = INT_MAX, bx1 = INT_MIN, by0 = INT_MAX, by1 = INT_MIN;
    // Takes an inclusive run a..b, which may reach past either side of the picture. The row must
    // already be inside it, which the clamping of lo and hi ensures.
    auto emit = [&](int row, int a, int b) {
        a = std::max(a, 0), b = std::min(b, right);
        if (a > b) return;
        const std::size_t s = (static_cast<std::size_t>(row) * rowPixels + static_cast<std::size_t>(a)) * 4;
        if (s >= end) return;
        const std::size_t e = std::min((static_cast<std::size_t>(row) * rowPixels + static_cast<std::size_t>(b) + 1) * 4, end);
        std::memcpy(out + s, in + s, e - s);
        // The right edge comes from the bytes really copied, so a run cut short by the end of a
        // buffer does not enlarge the box beyond them.
        bx0 = std::min(bx0, a), bx1 = std::max(bx1, a + static_cast<int>((e - s) / 4));
        by0 = std::min(by0, row), by1 = std::max(by1, row + 1);
    };
    // A stroke step is one circle and a chain of bands: at most two runs a
    // row, merged by hand. Anything else goes the long way round.
    const DrawRect* circle = _circles.size() == 1 ? _circles.front() : nullptr;
    const bool simple = chain && _circles.size() <= 1;

    long first = 0;  // chain: the first band whose top reaches the row
    long last = -1;  // chain: the last band whose bottom is at or below it
    for (int y = lo; y <= hi; ++y) {
        // Areas count rows from the bottom, the buffers from the top: with height 100, y 0 is row
        // 99.
        const int row = height - 1 - y;
        if (simple) {
            // Both runs start as 1..0, which is empty, so a part that misses this row is
            // recognised by its left end lying beyond its right.
            int ca = 1, cb = 0, ba = 1, bb = 0;
            if (circle && y >= circle->bottom && y <= circle->top) {
                const int dy = std::abs(y - circle->centreY);
                if (dy < radius) {
                    const int w = half[static_cast<std::size_t>(dy)];
                    ca = std::max(circle->left, circle->centreX - w), cb = std::min(circle->right, circle->centreX + w);
                }
            }
            while (first < n && _bands[static_cast<std::size_t>(first)]->top < y) ++first;
            while (last + 1 < n && _bands[static_cast<std::size_t>(last + 1)]->bottom <= y) ++last;
            // Tops and bottoms both climb along a chain, so exactly the bands first..last meet the
            // row. With bands over rows 0..10, 5..15 and 10..20, row 12 gives first 1 and last 2.
            // In a gap between bands first passes last and there is no run.
            if (first <= last) {
                const DrawRect& a = *_bands[static_cast<std::size_t>(first)];
                const DrawRect& b = *_bands[static_cast<std::size_t>(last)];
                ba = std::min(a.left, b.left), bb = std::max(a.right, b.right);
            }
            const bool hasC = ca <= cb, hasB = ba <= bb;
            // Runs that overlap or merely touch become one copy: circle 10..20 and band 21..40 are
            // copied as 10..40.
            if (hasC && hasB && ca <= bb + 1 && ba <= cb + 1) {
                emit(row, std::min(ca, ba), std::max(cb, bb));
            } else {
                if (hasC && (!hasB || ca < ba)) emit(row, ca, cb);
                if (hasB) emit(row, ba, bb);
                if (hasC && hasB && ca >= ba) emit(row, ca, cb);
            }
            continue;
        }
        _runs.clear();
        for (const DrawRect* c : _circles) {
            if (y < c->bottom || y > c->top) continue;
            const int dy = std::abs(y - c->centreY);
            if (dy >= radius) continue;
            const int w = half[static_cast<std::size_t>(dy)];
            const int x0 = std::max(c->left, c->centreX - w), x1 = std::min(c->right, c->centreX + w);
            if (x0 <= x1) _runs.emplace_back(x0, x1);
        }
        for (const DrawRect* b : _bands)
            if (y >= b->bottom && y <= b->top) _runs.emplace_back(b->left, b->right);
        if (_runs.empty()) continue;
        // Sorted by left end, so one sweep can merge them: a run either continues the current one
        // or starts beyond it.
        std::sort(_runs.begin(), _runs.end());
        int x0 = _runs.front().first, x1 = _runs.front().second;
        for (std::size_t k = 1; k < _runs.size(); ++k) {
            if (_runs[k].first > x1 + 1) {
                emit(row, x0, x1);
                x0 = _runs[k].first;
            }
            // The larger end is kept because a run may lie inside the one before: after 0..20, a
            // run 5..8 must not pull the end back to 8.
            x1 = std::max(x1, _runs[k].second);
        }
        emit(row, x0, x1);
    }
    // If nothing was copied, bx0 is still INT_MAX and the default, empty box is returned.
    if (bx0 < bx1) box = {bx0, by0, bx1, by1};
    return box;
}
