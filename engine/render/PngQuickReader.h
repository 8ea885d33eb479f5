#pragma once
// The PNG forms our own build writes (8-bit RGB or RGBA, not interlaced),
// read in one go: the whole pixel stream inflated at once into the picture's
// own buffer and unfiltered there. Whatever it does not know, or doubts (a
// checksum, a stream that does not end where the picture does), it leaves to
// the general reader, so a picture never reads differently on this path.
#include <string>

#include "engine/render/PngReader.h"
#include "engine/render/Premultiply.h"

namespace engine {

class PngQuickReader {
public:
    enum class Outcome { Read, NotMine };

    // The bytes begin with a PNG signature. On NotMine
    // nothing that was passed in has changed. With `multiplied`, each colour
    // comes out times its alpha (a row once the row below it is undone, while
    // it is still in the cache) and the box says what the pass found.
    static Outcome read(const std::string& bytes, int& width, int& height, PixelBuffer& rgba,
                        AlphaBox* multiplied = nullptr);
};

}  // namespace engine
