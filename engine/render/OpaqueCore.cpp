#include "engine/render/OpaqueCore.h"

#include <algorithm>
#include <vector>

namespace engine {

PixelBox opaqueCore(const uint8_t* rgba, int width, int height, std::size_t stride) {
    if (width <= 0 || height <= 0) return {};
    // Each row's opaque run through the middle column, [left, right).
    const int mid = width / 2;
    std::vector<int> left(static_cast<std::size_t>(height)), right(static_cast<std::size_t>(height));
    int widest = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + static_cast<std::size_t>(y) * stride;
        int l = mid, r = mid;
        if (row[mid * 4 + 3] == 255) {
            r = mid + 1;
            while (l > 0 && row[(l - 1) * 4 + 3] == 255) --l;
            while (r < width && row[r * 4 + 3] == 255) ++r;
        }
        left[static_cast<std::size_t>(y)] = l, right[static_cast<std::size_t>(y)] = r;
        if (r - l > right[static_cast<std::size_t>(widest)] - left[static_cast<std::size_t>(widest)]) widest = y;
    }
    // From a row, take in the row above or below, whichever leaves the wider
    // rectangle, until neither is opaque under it; the best area on the way.
    PixelBox best;
    auto grow = [&](int seed) {
        int top = seed, bottom = seed + 1;
        int l = left[static_cast<std::size_t>(seed)], r = right[static_cast<std::size_t>(seed)];
        while (l < r) {
            if (static_cast<long long>(r - l) * (bottom - top) > best.area()) best = {l, top, r, bottom};
            const auto up = static_cast<std::size_t>(top - 1), down = static_cast<std::size_t>(bottom);
            const int wUp = top > 0 ? std::min(r, right[up]) - std::max(l, left[up]) : 0;
            const int wDown = bottom < height ? std::min(r, right[down]) - std::max(l, left[down]) : 0;
            if (wUp <= 0 && wDown <= 0) break;
            const std::size_t next = wUp >= wDown ? up : down;
            wUp >= wDown ? --top : ++bottom;
            l = std::max(l, left[next]), r = std::min(r, right[next]);
        }
    };
    grow(height / 2);
    grow(widest);
    grow(height * 2 / 3);
    return best;
}

}  // namespace engine
