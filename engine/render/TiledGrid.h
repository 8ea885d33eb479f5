#pragma once
// How a NodeGrid cuts its picture: cols x rows tiles over the target, each
// shrunk about its own centre by a scale from 0 (gone) to 1 (whole).
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class TiledGrid : public Ref {
public:
    static TiledGrid* create(int cols, int rows);
    bool init(int cols, int rows);
    int getCols() const { return _cols; }
    int getRows() const { return _rows; }
    // Column from the left, row from the bottom.
    float getTileScale(int col, int row) const;
    void setTileScale(int col, int row, float scale);
    void resetTiles();

private:
    int _cols = 0, _rows = 0;
    std::vector<float> _scales;
};

}  // namespace engine
