#pragma once
// An 8-bit RGBA picture in memory, rows stored from the top, straight alpha
// (or, read for upload only, multiplied by alpha already).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/render/PngReader.h"
#include "engine/render/Premultiply.h"

namespace engine {

class Image : public Ref {
public:
    static Image* create(int width, int height);  // transparent
    // Resolves the name through FileUtils; records a failure in AssetLog.
    static Image* createWithFile(const std::string& name);
    bool init(int width, int height);
    bool init(const std::string& name);
    bool initWithSize(int width, int height);
    bool initWithFile(const std::string& name);
    bool initWithPngData(const std::string& bytes);
    // Read for the renderer alone: each colour already times its alpha, so
    // the upload needs no pass of its own. Never hand these to painting or
    // hit tests, which want straight alpha.
    bool initWithFileMultiplied(const std::string& name);
    // The size of the picture a name stands for, from its file's header
    // alone; false (and one AssetLog entry) when it is missing or not a PNG
    // of a size we would read.
    static bool readSize(const std::string& name, int& width, int& height);
    bool isPremultiplied() const { return _premultiplied; }
    // What multiplying found: whether all of it is opaque, where it is not clear.
    const AlphaBox& getAlphaBox() const { return _alphaBox; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    // width * height * 4 bytes; row 0 is the top row.
    uint8_t* getData() { return _data.data(); }
    const uint8_t* getData() const { return _data.data(); }
    std::size_t getDataLen() const { return _data.size(); }
    // Hands the buffer on (to PixelPool) and leaves the picture empty.
    PixelBuffer takeData();
    // Pixel access by column and row from the top; outside reads as clear.
    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, const Color4B& c);
    void fill(const Color4B& c);
    void fillRect(int x, int y, int w, int h, const Color4B& c);
    // Writes a PNG (with alpha unless withAlpha is false); false on failure.
    bool saveToFile(const std::string& path, bool withAlpha = true) const;
    const std::string& getSourcePath() const { return _source; }

private:
    bool readFile(const std::string& name, bool multiplied);
    int _width = 0, _height = 0;
    bool _premultiplied = false;
    AlphaBox _alphaBox;
    PixelBuffer _data;
    std::string _source;
};

}  // namespace engine
