// The picture loader: any bytes, read as a PNG or refused. What the quick
// path reads, libpng must read to the same pixels.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/PngQuickReader.h"
#include "engine/render/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    int w = 0, h = 0;
    engine::PixelBuffer rgba;
    std::string why;
    if (engine::PngReader::read(bytes, w, h, rgba, &why)) {
        // A successful read must give sides from 1 to kMaxSide and four bytes a pixel: 3 by 2
        // means 24 bytes. The cast comes first so the product is worked out in size_t.
        if (w <= 0 || h <= 0 || w > engine::PngReader::kMaxSide || h > engine::PngReader::kMaxSide ||
            rgba.size() != static_cast<size_t>(w) * h * 4)
            __builtin_trap();
    }
    int qw = 0, qh = 0;
    engine::PixelBuffer quick;
    // The size test goes first, so memcmp never reads past an input shorter than the 8-byte
    // signature.
    if (size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0 &&
        engine::PngQuickReader::read(bytes, qw, qh, quick) == engine::PngQuickReader::Outcome::Read) {
        int lw = 0, lh = 0;
        engine::PixelBuffer general;
        // Buffer sizes are compared before the bytes, since memcmp reads quick.size() bytes from
        // both.
        if (!engine::PngReader::readWithLibpng(bytes, lw, lh, general, &why) || lw != qw || lh != qh ||
            general.size() != quick.size() || std::memcmp(general.data(), quick.data(), quick.size()) != 0)
            __builtin_trap();
    }
    return 0;
}
