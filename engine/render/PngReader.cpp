#include "engine/render/PngReader.h"

#include <png.h>

#include <cstring>

namespace engine {

bool PngReader::read(const std::string& bytes, int& width, int& height, std::vector<uint8_t>& rgba, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return refuse("larger than any picture of ours");
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0)
        return refuse("not a PNG");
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
