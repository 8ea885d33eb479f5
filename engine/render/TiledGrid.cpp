/*
 * Keeps one scale per tile in a flat array, row after row, all starting at 1.
 */
#include "engine/render/TiledGrid.h"

#include <algorithm>

namespace engine {

TiledGrid* TiledGrid::create(int cols, int rows) { return createAutoreleased<TiledGrid>(cols, rows); }

bool TiledGrid::init(int cols, int rows) {
    if (cols <= 0 || rows <= 0) return false;
    _cols = cols;
    _rows = rows;
    resetTiles();
    return true;
}

float TiledGrid::getTileScale(int col, int row) const {
    // Outside the grid a tile reads as gone, and setTileScale ignores it.
    if (col < 0 || row < 0 || col >= _cols || row >= _rows) return 0;
    // With 4 columns, column 1 of row 2 is at index 2 * 4 + 1 = 9.
    return _scales[static_cast<std::size_t>(row) * _cols + col];
}

void TiledGrid::setTileScale(int col, int row, float scale) {
    if (col < 0 || row < 0 || col >= _cols || row >= _rows) return;
    _scales[static_cast<std::size_t>(row) * _cols + col] = std::clamp(scale, 0.0f, 1.0f);
}

void TiledGrid::resetTiles() { _scales.assign(static_cast<std::size_t>(_cols) * _rows, 1.0f); }

}  // namespace engine
