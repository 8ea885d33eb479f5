#include "engine/render/PngQuickReader.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstring>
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

// One pixel in four 16-bit lanes; three bytes (RGB) leave the fourth lane 0.
template <int Channels>
__m128i loadPixel(const unsigned char* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, Channels);
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}

// Stores RGBA; an RGB picture is opaque.
template <int Channels>
void storePixel(unsigned char* p, __m128i v) {
    uint32_t u = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
    if (Channels == 3) u |= 0xff000000u;
    std::memcpy(p, &u, 4);
}

__m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

__m128i choose(__m128i mask, __m128i ifSet, __m128i ifClear) {
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, ifClear));
}

// The neighbour nearest to left + up - upper left, ties going to left, then up.
__m128i paeth(__m128i a, __m128i b, __m128i c) {
    const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
    const __m128i pa = abs16(p), pb = abs16(q), pc = abs16(_mm_add_epi16(p, q));
    const __m128i bOrC = choose(_mm_cmpgt_epi16(pb, pc), c, b);
    return choose(_mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc)), bOrC, a);
}

// One row, pixel by pixel: each depends on the one to its left. The output
// may lie over the row's own filtered bytes, as long as it starts before them.
template <int Channels, bool HasPrior, int Filter>
void unfilterPixels(const unsigned char* cur, const unsigned char* prior, unsigned char* out, uint32_t width) {
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
    for (uint32_t x = 0; x < width; ++x) {
        const __m128i f = loadPixel<Channels>(cur + std::size_t{x} * Channels);
        const __m128i b = HasPrior ? loadPixel<4>(prior + std::size_t{x} * 4) : _mm_setzero_si128();
        __m128i v = f;
        if (Filter == 1) v = _mm_add_epi16(f, a);
        if (Filter == 2) v = _mm_add_epi16(f, b);
        if (Filter == 3) v = _mm_add_epi16(f, _mm_srli_epi16(_mm_add_epi16(a, b), 1));
        if (Filter == 4) v = _mm_add_epi16(f, paeth(a, b, c));
        v = _mm_and_si128(v, low);
        storePixel<Channels>(out + std::size_t{x} * 4, v);
        a = v;
        c = b;
    }
}

// RGBA rows with no filter or the one from above need no neighbour on the
// left: sixteen bytes at a time.
void copyRow(const unsigned char* cur, unsigned char* out, std::size_t n) { std::memmove(out, cur, n); }

void addUp(const unsigned char* cur, const unsigned char* prior, unsigned char* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(prior + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi8(f, b));
    }
    for (; i < n; ++i) out[i] = static_cast<unsigned char>(cur[i] + prior[i]);
}

template <int Channels, bool HasPrior>
bool unfilterRow(unsigned filter, const unsigned char* cur, const unsigned char* prior, unsigned char* out,
                 uint32_t width) {
    const std::size_t n = std::size_t{width} * 4;
    switch (filter) {
        case 0:
            if (Channels == 4) return copyRow(cur, out, n), true;
            return unfilterPixels<Channels, HasPrior, 0>(cur, prior, out, width), true;
        case 1: return unfilterPixels<Channels, HasPrior, 1>(cur, prior, out, width), true;
        case 2:
            if (!HasPrior) return unfilterRow<Channels, HasPrior>(0, cur, prior, out, width);
            if (Channels == 4) return addUp(cur, prior, out, n), true;
            return unfilterPixels<Channels, HasPrior, 2>(cur, prior, out, width), true;
        case 3: return unfilterPixels<Channels, HasPrior, 3>(cur, prior, out, width), true;
        case 4:
            // With nothing above, the nearest is always the left.
            if (!HasPrior) return unfilterPixels<Channels, HasPrior, 1>(cur, prior, out, width), true;
            return unfilterPixels<Channels, HasPrior, 4>(cur, prior, out, width), true;
        default: return false;
    }
}

// Rows are unfiltered front to back into the same buffer the stream was
// inflated into: each RGBA row moves one byte per row towards the start, and
// an RGB stream sits at the buffer's end so that the wider rows written from
// the start never reach bytes not yet read.
template <int Channels>
bool unfilter(unsigned char* buffer, std::size_t streamAt, uint32_t width, uint32_t height) {
    const std::size_t stride = std::size_t{width} * Channels + 1, outStride = std::size_t{width} * 4;
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* row = buffer + streamAt + y * stride;
        unsigned char* out = buffer + y * outStride;
        const bool ok = y == 0 ? unfilterRow<Channels, false>(row[0], row + 1, nullptr, out, width)
                               : unfilterRow<Channels, true>(row[0], row + 1, out - outStride, out, width);
        if (!ok) return false;
    }
    return true;
}

}  // namespace

PngQuickReader::Outcome PngQuickReader::read(const std::string& bytes, int& width, int& height, PixelBuffer& rgba) {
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
    PixelBuffer out;
    out.resize(std::max(streamBytes, outBytes));
    const std::size_t streamAt = layout.channels == 4 ? 0 : outBytes - streamBytes;
    // Exactly the picture's bytes, or the general reader decides.
    if (libdeflate_zlib_decompress(decompressor(), stream, layout.pixelBytes, out.data() + streamAt, streamBytes,
                                   nullptr) != LIBDEFLATE_SUCCESS)
        return Outcome::NotMine;
    const bool ok = layout.channels == 4 ? unfilter<4>(out.data(), streamAt, w, h) : unfilter<3>(out.data(), streamAt, w, h);
    if (!ok) return Outcome::NotMine;
    out.resize(outBytes);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    rgba = std::move(out);
    return Outcome::Read;
}

#else

// Without SSE2 every picture takes the general reader.
PngQuickReader::Outcome PngQuickReader::read(const std::string&, int&, int&, PixelBuffer&) {
    return Outcome::NotMine;
}

#endif

}  // namespace engine
