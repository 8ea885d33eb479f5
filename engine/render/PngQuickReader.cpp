#include "engine/render/PngQuickReader.h"

#include "engine/render/PixelPool.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <memory>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace engine {

#ifdef __SSE2__

namespace {

uint32_t be32(const unsigned char* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where a picture's pixel stream lies, and the picture's size and form.
struct Layout {
    uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::pair<const unsigned char*, uint32_t>> pixelChunks;
    std::size_t pixelBytes = 0;
};

// Walks the chunks to IEND, checking every checksum. Anything the general
// reader would treat in its own way (a palette, transparency as a chunk,
// 16 bits, interlacing, a damaged chunk, an odd order) is not ours.
bool readLayout(const std::string& bytes, Layout& out) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t at = 8;
    bool pixelsEnded = false;
    for (bool first = true;; first = false) {
        if (at + 12 > bytes.size()) return false;
        const uint32_t length = be32(p + at);
        if (length > 0x7fffffffu || at + 12 + length > bytes.size()) return false;
        const unsigned char* type = p + at + 4;
        const unsigned char* data = type + 4;
        if (!isLetter(type[0]) || !isLetter(type[1]) || !isLetter(type[2]) || !isLetter(type[3])) return false;
        if (libdeflate_crc32(0, type, length + 4) != be32(data + length)) return false;
        const bool critical = !(type[0] & 0x20);
        if (first) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return false;
            out.width = be32(data);
            out.height = be32(data + 4);
            const unsigned depth = data[8], colour = data[9];
            if (out.width == 0 || out.height == 0 || out.width > static_cast<uint32_t>(PngReader::kMaxSide) ||
                out.height > static_cast<uint32_t>(PngReader::kMaxSide))
                return false;
            if (depth != 8 || (colour != 2 && colour != 6) || data[10] != 0 || data[11] != 0 || data[12] != 0)
                return false;
            out.channels = colour == 6 ? 4 : 3;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (pixelsEnded) return false;
            out.pixelChunks.emplace_back(data, length);
            out.pixelBytes += length;
        } else {
            if (!out.pixelChunks.empty()) pixelsEnded = true;
            if (std::memcmp(type, "IEND", 4) == 0) return pixelsEnded && length == 0;
            if (critical || std::memcmp(type, "tRNS", 4) == 0) return false;
        }
        at += 12 + std::size_t{length};
    }
}

libdeflate_decompressor* decompressor() {
    static std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> d(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    return d.get();
}

// Four bytes at once whatever Bpp is: for RGB the fourth is the next
// pixel's (or a spare byte after the row), and the lanes never mix.
template <int Bpp>
__m128i loadPixel(const unsigned char* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(static_cast<int>(v));
}

// Writes four bytes whatever Bpp is: an RGB row has a byte to spare at its
// end, and the next pixel overwrites the rest.
void storePixel(unsigned char* p, __m128i v) {
    const auto u = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &u, 4);
}

__m128i wide(__m128i v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i choose(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The neighbour nearest to left + up - upper left, ties going to left, then
// up; in 16-bit lanes.
__m128i paeth(__m128i a, __m128i b, __m128i c) {
    const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(p), pb = abs16(q), pc = abs16(_mm_add_epi16(p, q));
    const __m128i bOrC = choose(_mm_cmpgt_epi16(pb, pc), c, b);
    return choose(_mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)), bOrC, a);
}

// The filters that need the pixel on the left, pixel by pixel. `out` may lie
// over the row's own filtered bytes as long as it starts before them.
template <int Bpp>
void undoLeft(const unsigned char* cur, unsigned char* out, uint32_t width) {
    __m128i a = _mm_setzero_si128();
    for (std::size_t x = 0; x < width; ++x) {
        a = _mm_add_epi8(loadPixel<Bpp>(cur + x * Bpp), a);
        storePixel(out + x * Bpp, a);
    }
}

template <int Bpp, bool HasPrior>
void undoAverage(const unsigned char* cur, const unsigned char* prior, unsigned char* out, uint32_t width) {
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128();
    for (std::size_t x = 0; x < width; ++x) {
        const __m128i b = HasPrior ? wide(loadPixel<Bpp>(prior + x * Bpp)) : _mm_setzero_si128();
        const __m128i f = wide(loadPixel<Bpp>(cur + x * Bpp));
        a = _mm_and_si128(_mm_add_epi16(f, _mm_srli_epi16(_mm_add_epi16(a, b), 1)), low);
        storePixel(out + x * Bpp, _mm_packus_epi16(a, a));
    }
}

template <int Bpp>
void undoPaeth(const unsigned char* cur, const unsigned char* prior, unsigned char* out, uint32_t width) {
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (std::size_t x = 0; x < width; ++x) {
        const __m128i b = wide(loadPixel<Bpp>(prior + x * Bpp));
        const __m128i f = wide(loadPixel<Bpp>(cur + x * Bpp));
        a = _mm_and_si128(_mm_add_epi16(f, paeth(a, b, c)), low);
        c = b;
        storePixel(out + x * Bpp, _mm_packus_epi16(a, a));
    }
}

// Up needs no neighbour on the left: sixteen bytes at a time. Each store
// lands before the next load, as the output lies at or before the input.
void undoUp(const unsigned char* cur, const unsigned char* prior, unsigned char* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(f, b));
    }
    for (; i < n; ++i) out[i] = static_cast<unsigned char>(cur[i] + prior[i]);
}

// One row in Bpp-byte pixels; `prior` is the row above, already undone.
template <int Bpp, bool HasPrior>
bool undoRow(unsigned filter, const unsigned char* cur, const unsigned char* prior, unsigned char* out,
             uint32_t width) {
    const std::size_t n = std::size_t{width} * Bpp;
    // With nothing above, Up is no filter and Paeth's nearest is always the left.
    if (!HasPrior && filter == 2) filter = 0;
    if (!HasPrior && filter == 4) filter = 1;
    switch (filter) {
        case 0: std::memmove(out, cur, n); return true;
        case 1: undoLeft<Bpp>(cur, out, width); return true;
        case 2: undoUp(cur, prior, out, n); return true;
        case 3: undoAverage<Bpp, HasPrior>(cur, prior, out, width); return true;
        case 4: undoPaeth<Bpp>(cur, prior, out, width); return true;
        default: return false;
    }
}

template <int Bpp>
bool undoRow(uint32_t y, const unsigned char* row, const unsigned char* prior, unsigned char* out, uint32_t width) {
    return y == 0 ? undoRow<Bpp, false>(row[0], row + 1, nullptr, out, width)
                  : undoRow<Bpp, true>(row[0], row + 1, prior, out, width);
}

// RGBA rows are undone front to back into the buffer the stream was inflated
// into, each landing one byte per row nearer the start than it was read. The
// row below needs a row's own bytes, so with `multiplied` a row is multiplied
// only once the next one is undone.
bool unfilterRgba(unsigned char* buffer, uint32_t width, uint32_t height, AlphaBox* multiplied) {
    const std::size_t stride = std::size_t{width} * 4 + 1, outStride = std::size_t{width} * 4;
    const int w = static_cast<int>(width);
    for (uint32_t y = 0; y < height; ++y) {
        unsigned char* out = buffer + y * outStride;
        if (!undoRow<4>(y, buffer + y * stride, y ? out - outStride : nullptr, out, width)) return false;
        if (multiplied && y)
            premultiplyRows(out - outStride, outStride, out - outStride, outStride, w, 1, true, *multiplied, 0,
                            static_cast<int>(y) - 1);
    }
    if (multiplied) {
        unsigned char* last = buffer + (height - 1) * outStride;
        premultiplyRows(last, outStride, last, outStride, w, 1, true, *multiplied, 0, static_cast<int>(height) - 1);
    }
    return true;
}

// An RGB stream sits at the buffer's end; each row is undone into one of two
// spare rows (the one above kept for the next) and widened to RGBA from the
// start, where it never reaches bytes not yet read.
bool unfilterRgb(unsigned char* buffer, std::size_t streamAt, uint32_t width, uint32_t height) {
    const std::size_t stride = std::size_t{width} * 3 + 1, outStride = std::size_t{width} * 4;
    std::vector<unsigned char> rows(2 * stride);
    unsigned char* line = rows.data();
    unsigned char* above = rows.data() + stride;
    for (uint32_t y = 0; y < height; ++y) {
        if (!undoRow<3>(y, buffer + streamAt + y * stride, above, line, width)) return false;
        unsigned char* out = buffer + y * outStride;
        for (std::size_t x = 0; x < width; ++x) {
            uint32_t v;
            std::memcpy(&v, line + x * 3, 4);
            v |= 0xff000000u;
            std::memcpy(out + x * 4, &v, 4);
        }
        std::swap(line, above);
    }
    return true;
}

}  // namespace

PngQuickReader::Outcome PngQuickReader::read(const std::string& bytes, int& width, int& height, PixelBuffer& rgba,
                                             AlphaBox* multiplied) {
    Layout layout;
    if (!readLayout(bytes, layout)) return Outcome::NotMine;
    const uint32_t w = layout.width, h = layout.height;
    const std::size_t streamBytes = (std::size_t{w} * layout.channels + 1) * h;
    const std::size_t outBytes = std::size_t{w} * h * 4;
    // Deflate grows a stream by at most 1032 times: more is not a picture.
    if (streamBytes / 1032 > layout.pixelBytes) return Outcome::NotMine;
    PixelBuffer joined;
    const unsigned char* stream = layout.pixelChunks.front().first;
    if (layout.pixelChunks.size() > 1) {
        joined.resize(layout.pixelBytes);
        std::size_t at = 0;
        for (const auto& [data, length] : layout.pixelChunks) {
            std::memcpy(joined.data() + at, data, length);
            at += length;
        }
        stream = joined.data();
    }
    // An RGB stream ends a byte before the buffer does: its last pixel is
    // read four bytes at a time too.
    PixelBuffer out = PixelPool::take(layout.channels == 4 ? streamBytes : outBytes + 1);
    const std::size_t streamAt = layout.channels == 4 ? 0 : outBytes - streamBytes;
    // Exactly the picture's bytes, or the general reader decides.
    if (libdeflate_zlib_decompress(decompressor(), stream, layout.pixelBytes, out.data() + streamAt, streamBytes,
                                   nullptr) != LIBDEFLATE_SUCCESS) {
        PixelPool::give(std::move(out));
        return Outcome::NotMine;
    }
    AlphaBox box;
    const bool ok = layout.channels == 4 ? unfilterRgba(out.data(), w, h, multiplied ? &box : nullptr)
                                         : unfilterRgb(out.data(), streamAt, w, h);
    if (!ok) {
        PixelPool::give(std::move(out));
        return Outcome::NotMine;
    }
    // Without alpha in the file every pixel is opaque: nothing to multiply.
    if (layout.channels == 3) box = {true, 0, 0, static_cast<int>(w) - 1, static_cast<int>(h) - 1};
    if (multiplied) *multiplied = box;
    out.resize(outBytes);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba = std::move(out);
    return Outcome::Read;
}

#else

// Without SSE2 every picture takes the general reader.
PngQuickReader::Outcome PngQuickReader::read(const std::string&, int&, int&, PixelBuffer&, AlphaBox*) {
    return Outcome::NotMine;
}

#endif

}  // namespace engine
