/*
 * Starting the action puts a fresh tile grid on the target, and each update sets every tile's
 * scale from its place along the diagonal and the fraction of the run. tileScale keeps no state,
 * so times may come in any order.
 */
#include "engine/render/FadeOutTRTiles.h"

#include <algorithm>
#include <cmath>

#include "engine/render/NodeGrid.h"
#include "engine/render/TiledGrid.h"

namespace engine {

namespace {
// How much of the run one tile takes to shrink, against the sweep's length.
constexpr float kShrinkSpan = 0.5f;
}  // namespace

FadeOutTRTiles* FadeOutTRTiles::create(float duration, const Size& gridSize) {
    auto* a = new FadeOutTRTiles();
    if (!a->init(duration, gridSize)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool FadeOutTRTiles::init(float duration, const Size& gridSize) {
    initWithDuration(duration);
    // Sizes are rounded to whole tiles: a width of 0.4 becomes 0, init fails and create returns
    // null.
    _cols = static_cast<int>(std::lround(gridSize.width));
    _rows = static_cast<int>(std::lround(gridSize.height));
    return _cols > 0 && _rows > 0;
}

void FadeOutTRTiles::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _grid = RefPtr<TiledGrid>(TiledGrid::create(_cols, _rows));
    if (auto* g = dynamic_cast<NodeGrid*>(target)) g->setGrid(_grid.get());
}

float FadeOutTRTiles::tileScale(int col, int row, int cols, int rows, float t) {
    // At least 1, so that a single-tile grid does not divide by zero.
    const int steps = std::max(1, (cols - 1) + (rows - 1));
    // 0 at the top-right tile, 1 at the bottom-left one.
    const float d = static_cast<float>((cols - 1 - col) + (rows - 1 - row)) / steps;
    // A tile shrinks while t runs from d / 1.5 to (d + 0.5) / 1.5: the first corner from 0 to 1/3,
    // the last from 2/3 to 1. Halfway, at d = 0.5 and t = 0.5, the scale is 0.5.
    const float s = (d + kShrinkSpan - t * (1 + kShrinkSpan)) / kShrinkSpan;
    return std::clamp(s, 0.0f, 1.0f);
}

void FadeOutTRTiles::update(float t) {
    if (!_grid) return;
    for (int row = 0; row < _rows; ++row)
        for (int col = 0; col < _cols; ++col) _grid->setTileScale(col, row, tileScale(col, row, _cols, _rows, t));
}

}  // namespace engine
