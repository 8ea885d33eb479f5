/*
 * Holds a picture as four bytes per pixel in the order red, green, blue, alpha, with no padding
 * between rows, and fills it from a size, a named file or PNG bytes. Loading by name first finds
 * the path and checks the file's size, then decodes; a failure at either stage is logged. Pixel
 * access checks bounds against _width and _height alone, so these two and _data must change
 * together.
 */
#include "engine/render/Image.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <utility>

#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/render/PngReader.h"

namespace engine {

Image* Image::create(int width, int height) { return createAutoreleased<Image>(width, height); }

Image* Image::createWithFile(const std::string& name) { return createAutoreleased<Image>(name); }

bool Image::init(int width, int height) { return initWithSize(width, height); }
bool Image::init(const std::string& name) { return initWithFile(name); }

bool Image::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    // The width is widened before multiplying, so the product is not worked out in int. The new
    // picture is transparent black.
    _data.assign(static_cast<std::size_t>(width) * height * 4, 0);
    return true;
}

bool Image::initWithFile(const std::string& name) { return readFile(name, false); }

bool Image::initWithFileMultiplied(const std::string& name) { return readFile(name, true); }

namespace {

// The file a picture name stands for, or "" (and one AssetLog entry) when
// there is none or it is too big to be one of ours.
std::string readablePicture(const std::string& name) {
    std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        AssetLog::getInstance().recordFailure("picture", name);
        return path;
    }
    std::error_code ec;
    // The size is checked before the contents are read, so an oversized file is not loaded into
    // memory.
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > PngReader::kMaxFileBytes) {
        AssetLog::getInstance().recordFailure("picture", path + " (larger than any picture of ours)");
        return {};
    }
    return path;
}

}  // namespace

// Reads only the first bytes of the file, enough for the dimensions, and leaves this picture's
// pixels undecoded.
bool Image::readSize(const std::string& name, int& width, int& height) {
    const std::string path = readablePicture(name);
    if (path.empty()) return false;
    std::string head(PngReader::kHeadBytes, '\0');
    std::ifstream in(path, std::ios::binary);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // A short or unopened file yields fewer bytes than asked for; cutting to the count keeps the
    // zero padding from being taken for file contents.
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(in.gcount(), 0)));
    std::string why;
    if (!PngReader::readSize(head, width, height, &why)) {
        AssetLog::getInstance().recordFailure("picture", path + " (" + why + ")");
        return false;
    }
    return true;
}

bool Image::readFile(const std::string& name, bool multiplied) {
    const std::string path = readablePicture(name);
    if (path.empty()) return false;
    std::string why;
    const std::string bytes = FileUtils::getInstance().getContents(path);
    // Only the multiplied reading fills _alphaBox.
    const bool ok = multiplied ? PngReader::readMultiplied(bytes, _width, _height, _data, _alphaBox, &why)
                               : PngReader::read(bytes, _width, _height, _data, &why);
    if (!ok) {
        AssetLog::getInstance().recordFailure("picture", path + " (" + why + ")");
        return false;
    }
    // Set only after a successful decode, so a failed load leaves both as they were.
    _source = path;
    _premultiplied = multiplied;
    return true;
}

// Nothing is logged and _source stays unset; the return value is the only sign of failure.
bool Image::initWithPngData(const std::string& bytes) { return PngReader::read(bytes, _width, _height, _data, nullptr); }

// The size goes to zero along with the pixels, so getPixel and setPixel then treat all coordinates
// as outside and do not reach into the emptied buffer.
PixelBuffer Image::takeData() {
    _width = _height = 0;
    return std::move(_data);
}

void Image::fill(const Color4B& c) { fillRect(0, 0, _width, _height, c); }

// Clipped to the picture: x = -5 with w = 20 on a picture 10 wide fills columns 0 to 9. A width or
// height of zero or less fills nothing. Pixels are replaced, not blended.
void Image::fillRect(int x, int y, int w, int h, const Color4B& c) {
    int x0 = std::max(0, x), y0 = std::max(0, y);
    int x1 = std::min(_width, x + w), y1 = std::min(_height, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) setPixel(xx, yy, c);
}

// Outside the picture reads as transparent black, so callers may probe past the edges.
Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const uint8_t* p = _data.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Writes outside the picture are ignored.
void Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = _data.data() + (static_cast<std::size_t>(y) * _width + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Image::saveToFile(const std::string& path, bool withAlpha) const {
    // True after takeData, or when nothing has been loaded.
    if (_data.empty()) return false;
    // SDL wants a mutable pointer but only reads through it here.
    void* pixels = const_cast<uint8_t*>(_data.data());
    // The surface borrows _data instead of copying it, so _data must stay put until the surface is
    // freed; freeing it leaves the pixels alone. The pitch of _width * 4 matches the unpadded
    // rows.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, _width, _height, 32, _width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    int rc;
    if (withAlpha) {
        rc = IMG_SavePNG(s, path.c_str());
    } else {
        // Converting to RGB24 drops alpha without blending, so a transparent pixel is saved with
        // its stored colour.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        // A failed conversion becomes -1 instead of an early return, so the first surface is still
        // freed below.
        rc = rgb ? IMG_SavePNG(rgb, path.c_str()) : -1;
        if (rgb) SDL_FreeSurface(rgb);
    }
    SDL_FreeSurface(s);
    return rc == 0;
}

}  // namespace engine
