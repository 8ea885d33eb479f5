#pragma once
// Which pixels one painting step covers, as runs along the picture's rows:
// the union of its areas, each pixel once, inside the picture. This is what
// keeps a step cheap: the bands of a step overlap a hundred times over, the
// copying touches each pixel once.
#include <vector>

#include "paint/DrawImageManager.h"

// Columns x0..x1 (inclusive) of one row, counted from the top.
struct DrawSpan {
    int row, x0, x1;
};

class DrawSpans {
public:
    // Areas in the sprite's pixels (origin bottom-left), circles of the
    // given radius; the picture is width x height.
    static void build(const std::vector<DrawRect>& areas, int radius, int width, int height,
                      std::vector<DrawSpan>& out);
};
