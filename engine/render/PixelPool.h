#pragma once
// One spare picture buffer, passed from each picture let go after its upload
// to the next one decoded. A scene's build decodes and uploads its pictures
// one after another; without it each takes fresh pages from the system
// (large blocks are mapped anew, see host/main.cpp), and faulting them in
// costs as much as decoding. The spare goes once a frame is shown, so it
// never outlives a build.
#include <cstddef>

#include "engine/render/PngReader.h"

namespace engine {

class PixelPool {
public:
    // A buffer of `bytes` bytes, not cleared: the spare when it is big enough.
    static PixelBuffer take(std::size_t bytes);
    // Keeps the larger of `buffer` and the spare.
    static void give(PixelBuffer&& buffer);
    static void clear();
    static std::size_t spareBytes();

private:
    static PixelBuffer& spare();
};

}  // namespace engine
