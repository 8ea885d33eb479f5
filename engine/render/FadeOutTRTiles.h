#pragma once
// The loading cover's exit: tiles shrink to nothing, the top-right corner
// first, the sweep running down the diagonal to the bottom-left. Runs on a
// NodeGrid (on anything else it does nothing) and leaves it empty.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class TiledGrid;

class FadeOutTRTiles : public ActionInterval {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    bool init(float duration, const Size& gridSize);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // A tile's scale at time t: 1 before the sweep reaches it, 0 after.
    static float tileScale(int col, int row, int cols, int rows, float t);

private:
    int _cols = 1, _rows = 1;
    RefPtr<TiledGrid> _grid;
};

}  // namespace engine
