/*
 * Multiplies or copies rows of RGBA pixels and measures their alpha in the same pass.
 * premultiplyRows gives each row to simdRow where SSE2 is built in, otherwise to scalarPixels,
 * which also finishes the pixels simdRow has left over. A row reports its outermost pixels with
 * any alpha through first and last, and whether it is opaque through its return value; these are
 * gathered in the AlphaBox. Both routes round alike, so the pixels come out the same.
 */
#include "engine/render/Premultiply.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// One pixel at a time: the row's tail, and every row without SSE2. Returns
// the alpha of every pixel and-ed together.
unsigned scalarPixels(const uint8_t* in, uint8_t* out, int from, int to, bool multiply, int& first, int& last) {
    // Stays 255 only if every alpha is 255, and also for an empty range.
    unsigned alphaAnd = 255;
    for (int x = from; x < to; ++x) {
        const uint8_t* p = in + x * 4;
        uint8_t* q = out + x * 4;
        const uint8_t a = p[3];
        alphaAnd &= a;
        if (multiply && a != 255) {
            q[0] = timesAlpha(p[0], a);
            q[1] = timesAlpha(p[1], a);
            q[2] = timesAlpha(p[2], a);
            q[3] = a;
        } else if (q != p) {
            std::memcpy(q, p, 4);
        }
        if (a) {
            if (first < 0) first = x;
            last = x;
        }
    }
    return alphaAnd;
}

#ifdef __SSE2__

// Two pixels in 16-bit lanes times their alpha, the alpha lane kept (times 255).
__m128i timesAlpha2(__m128i px, __m128i keepAlpha, __m128i alphaLanes) {
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), keepAlpha);
    // The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit lane. Colour 200 at
    // alpha 128 gives 25728, plus 100 is 25828, and the shift leaves 100.
    __m128i t = _mm_add_epi16(_mm_mullo_epi16(px, a), _mm_set1_epi16(128));
    t = _mm_add_epi16(t, _mm_srli_epi16(t, 8));
    return _mm_srli_epi16(t, 8);
}

// Four pixels at a time; returns the alpha of every pixel and-ed together.
// Most blocks of our pictures are all clear or all opaque: only the rest
// are multiplied.
unsigned simdRow(const uint8_t* in, uint8_t* out, int width, bool multiply, int& first, int& last) {
    const __m128i alphaBytes = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i keepAlpha = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i zero = _mm_setzero_si128();
    bool opaque = true;
    const bool inPlace = in == out;
    int x = 0;
    for (; x + 4 <= width; x += 4) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x * 4));
        auto* to = reinterpret_cast<__m128i*>(out + x * 4);
        const __m128i alpha = _mm_and_si128(px, alphaBytes);
        const int clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, zero)));
        const int full = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, alphaBytes)));
        opaque = opaque && full == 0xf;
        if (clear == 0xf) {
            if (multiply) _mm_storeu_si128(to, zero);
            else if (!inPlace) _mm_storeu_si128(to, px);
            continue;
        }
        const int some = ~clear & 0xf;
        // Bit 0 is the leftmost pixel. Alphas 0, 9, 255, 0 give some = 6, so first is x + 1 and
        // last is x + 31 - 29 = x + 2. some is not zero here, as both builtins require, because
        // clear blocks have already left the loop.
        if (first < 0) first = x + __builtin_ctz(static_cast<unsigned>(some));
        last = x + 31 - __builtin_clz(static_cast<unsigned>(some));
        if (!multiply || full == 0xf) {
            if (!inPlace) _mm_storeu_si128(to, px);
            continue;
        }
        const __m128i lo = timesAlpha2(_mm_unpacklo_epi8(px, zero), keepAlpha, alphaLanes);
        const __m128i hi = timesAlpha2(_mm_unpackhi_epi8(px, zero), keepAlpha, alphaLanes);
        _mm_storeu_si128(to, _mm_packus_epi16(lo, hi));
    }
    // At a width of 10 the blocks cover 0 to 7 and this does 8 and 9.
    const unsigned tail = scalarPixels(in, out, x, width, multiply, first, last);
    return opaque ? tail : 0;
}

#endif

}  // namespace

// Adds to box without resetting it, so a fresh measurement needs a fresh box. Rows must come in
// rising order, because add takes the latest row as the last.
void premultiplyRows(const uint8_t* in, std::size_t inStride, uint8_t* out, std::size_t outStride, int width,
                     int rows, bool multiply, AlphaBox& box, int x0, int y0) {
    unsigned alphaAnd = 255;
    for (int y = 0; y < rows; ++y, in += inStride, out += outStride) {
        int first = -1, last = -1;
#ifdef __SSE2__
        alphaAnd &= simdRow(in, out, width, multiply, first, last);
#else
        alphaAnd &= scalarPixels(in, out, 0, width, multiply, first, last);
#endif
        if (first >= 0) box.add(x0 + first, x0 + last, y0 + y);
    }
    box.opaque = box.opaque && alphaAnd == 255;
}

}  // namespace engine
