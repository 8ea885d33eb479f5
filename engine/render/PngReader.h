#pragma once
// Reads PNG pictures, and only PNG: straight into 8-bit RGBA rows from the
// top. Any error libpng reports ends the read, and a picture of no size or of
// a size no screen needs is refused before anything is allocated for it.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngReader {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

    // False, with why set, when the bytes are not a whole, sane PNG.
    static bool read(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string* why);
};

}  // namespace engine
