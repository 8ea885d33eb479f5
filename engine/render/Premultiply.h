#pragma once
// Colour times alpha for upload, and what the pass learns on the way: whether
// every pixel is opaque and where the pixels that are not clear lie.
#include <cstddef>
#include <cstdint>

namespace engine {

// Columns and rows, inclusive, of the pixels with any alpha; first < 0 when
// all were clear.
struct AlphaBox {
    bool opaque = true;
    int firstX = -1, firstY = -1, lastX = -1, lastY = -1;
    void add(int x0, int x1, int y) {
        if (firstX < 0 || x0 < firstX) firstX = x0;
        if (x1 > lastX) lastX = x1;
        if (firstY < 0) firstY = y;
        lastY = y;
    }
};

// Rows of `width` RGBA pixels from `in` to `out` (which may be `in`), each
// colour multiplied by its alpha and rounded to the nearest when `multiply`,
// copied as they are otherwise. Row y of the part is row `y0 + y` in `box`.
void premultiplyRows(const uint8_t* in, std::size_t inStride, uint8_t* out, std::size_t outStride, int width,
                     int rows, bool multiply, AlphaBox& box, int x0 = 0, int y0 = 0);

// c * a / 255, rounded to the nearest, without a division.
inline uint8_t timesAlpha(uint8_t c, uint8_t a) {
    const unsigned t = unsigned{c} * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

}  // namespace engine
