#pragma once
// A node whose children can be drawn through a tiled grid: with a grid set,
// the children are drawn into an off-screen picture the size of the current
// target, and that picture is drawn back tile by tile.
#include "engine/base/Node.h"
#include "engine/base/Ref.h"

namespace engine {

class RenderTexture;
class TiledGrid;

class NodeGrid : public Node {
public:
    static NodeGrid* create();
    const char* getClassName() const override { return "NodeGrid"; }
    // Null goes back to drawing the children directly.
    void setGrid(TiledGrid* grid);
    TiledGrid* getGrid() const { return _grid.get(); }

    void visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
               const Color3B& parentColor) override;

private:
    RefPtr<TiledGrid> _grid;
    RefPtr<RenderTexture> _capture;
};

}  // namespace engine
