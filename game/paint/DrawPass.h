#pragma once
// One pass over a painting step's areas: row by row, the union of the areas
// inside the picture, each pixel copied once. This is what keeps a step
// cheap: the bands of a step overlap a hundred times over, the copying
// touches each pixel once.
#include <utility>
#include <vector>

#include "paint/DrawImageManager.h"

// Columns [x0, x1) and rows [y0, y1) from the top; empty when x0 >= x1.
struct DrawBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    void add(const DrawBox& o);
};

class DrawPass {
public:
    // Areas in the sprite's pixels (origin bottom-left), circles of the given
    // radius. Copies the pixels they cover from `from` into `to` (the same
    // byte in each, never past the end of either) and returns where.
    DrawBox copy(const std::vector<DrawRect>& areas, int radius, engine::Image* to, const engine::Image* from);

private:
    // Half the width of a circle's row, by the row's distance from the centre.
    const std::vector<int>& halfWidths(int radius);

    std::vector<const DrawRect*> _circles, _bands;
    std::vector<std::pair<int, int>> _runs;
    std::vector<int> _half;
    int _halfRadius = -1;
};
