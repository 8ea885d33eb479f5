// The picture loader: any bytes, read as a PNG or refused.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    engine::PixelBuffer rgba;
    std::string why;
    if (engine::PngReader::read(std::string(reinterpret_cast<const char*>(data), size), w, h, rgba, &why)) {
        if (w <= 0 || h <= 0 || w > engine::PngReader::kMaxSide || h > engine::PngReader::kMaxSide ||
            rgba.size() != static_cast<size_t>(w) * h * 4)
            __builtin_trap();
    }
    return 0;
}
