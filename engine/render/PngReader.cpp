#include "engine/render/PngReader.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {

// Every chunk must fit in what is left of the file. libpng takes a chunk's
// stated length at its word and allocates it before reading, so a 40-byte
// file could ask for gigabytes.
bool chunksFit(const std::string& bytes) {
    auto be32 = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
    };
    std::size_t at = 8;
    while (at + 8 <= bytes.size()) {
        uint64_t length = be32(at);
        if (length > 0x7fffffffu || at + 12 + length > bytes.size()) return false;
        if (bytes.compare(at + 4, 4, "IEND") == 0) return true;
        at += 12 + length;
    }
    return true;  // cut short: libpng reports that itself
}

}  // namespace

bool PngReader::read(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("larger than any picture of ours");
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return refuse("not a PNG");
    if (!chunksFit(bytes)) return refuse("a chunk runs past the end of the file");
    // libpng's simplified reader turns every error into a failed call (it
    // longjmps out of the decoder), so a damaged file cannot keep it going.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string m = image.message;
        png_image_free(&image);
        return refuse(m);
    }
    if (image.width == 0 || image.height == 0 || image.width > static_cast<png_uint_32>(kMaxSide) ||
        image.height > static_cast<png_uint_32>(kMaxSide)) {
        png_image_free(&image);
        return refuse("a picture of " + std::to_string(image.width) + "x" + std::to_string(image.height));
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> out(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), 0, nullptr)) {
        std::string m = image.message;
        png_image_free(&image);
        return refuse(m);
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    rgba = std::move(out);
    return true;
}

}  // namespace engine
