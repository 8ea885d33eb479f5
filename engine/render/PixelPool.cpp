/*
 * Keeps one static buffer for reuse, moved out by take and moved back by give.
 */
#include "engine/render/PixelPool.h"

#include <utility>

namespace engine {

PixelBuffer& PixelPool::spare() {
    static PixelBuffer buffer;
    return buffer;
}

PixelBuffer PixelPool::take(std::size_t bytes) {
    PixelBuffer out;
    if (spare().capacity() >= bytes) out = std::move(spare());
    // A spare too small is freed before the resize allocates, so the two never coexist.
    spare() = PixelBuffer();
    out.resize(bytes);
    return out;
}

void PixelPool::give(PixelBuffer&& buffer) {
    if (buffer.capacity() > spare().capacity()) spare() = std::move(buffer);
    buffer = PixelBuffer();
}

void PixelPool::clear() { spare() = PixelBuffer(); }

std::size_t PixelPool::spareBytes() { return spare().capacity(); }

}  // namespace engine
