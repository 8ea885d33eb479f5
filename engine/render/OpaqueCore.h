#pragma once
// A rectangle of a picture's texels that are all fully opaque. Where such a
// picture is drawn over the whole of a pixel, nothing under it shows, so a
// box drawn again need not draw what lies under it there.
#include <cstddef>
#include <cstdint>

#include "engine/render/FrameDamage.h"

namespace engine {

// Texel columns [x0, x1) and rows [y0, y1) of an RGBA picture, `stride`
// bytes a row, all of alpha 255; empty when there are none. Grown out from
// the middle column, so quick rather than always the very largest.
PixelBox opaqueCore(const uint8_t* rgba, int width, int height, std::size_t stride);

}  // namespace engine
