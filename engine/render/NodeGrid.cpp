/*
 * Renders the children into a kept texture, then puts it back on the target as one quad per tile,
 * each scaled about its own centre by the grid's value for it. The texture lasts from visit to
 * visit and is remade only when the target's pixel size changes. Without a grid, the visit is the
 * plain Node one.
 */
#include "engine/render/NodeGrid.h"

#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TiledGrid.h"

namespace engine {

NodeGrid* NodeGrid::create() { return createAutoreleased<NodeGrid>(); }

void NodeGrid::setGrid(TiledGrid* grid) { _grid = RefPtr<TiledGrid>(grid); }

void NodeGrid::visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
                     const Color3B& parentColor) {
    if (!_grid || !r) {
        Node::visit(r, parentWorld, parentOpacity, parentColor);
        return;
    }
    if (!_visible) return;
    const Size target = r->getTargetSize();
    const int w = static_cast<int>(target.width), h = static_cast<int>(target.height);
    if (w <= 0 || h <= 0) return;
    if (!_capture || _capture->getTexture()->getPixelsWide() != w || _capture->getTexture()->getPixelsHigh() != h)
        _capture = RefPtr<RenderTexture>(RenderTexture::create(w, h));
    if (!_capture) return;

    // Same world coordinates as the target, so the untouched grid is exact.
    r->pushTarget(_capture.get());
    // The capture is reused, so without this the last visit's pixels would show through wherever
    // the children leave gaps.
    r->clear(Color4B(0, 0, 0, 0));
    Node::visit(r, parentWorld, parentOpacity, parentColor);
    r->popTarget();

    Texture2D* tex = _capture->getTexture();
    const int cols = _grid->getCols(), rows = _grid->getRows();
    const float tw = target.width / cols, th = target.height / rows;
    const Color4B white(255, 255, 255, 255);
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            const float s = _grid->getTileScale(col, row);
            // A tile scaled to nothing leaves the target untouched there.
            if (s <= 0) continue;
            const float x0 = col * tw, y0 = row * th;
            const Vec2 c(x0 + tw * 0.5f, y0 + th * 0.5f);
            // Only the quad shrinks, not its uv, so the tile's picture is scaled rather than
            // cropped: 100 wide at 0.5 gives hw = 25, a quad 50 wide.
            const float hw = tw * 0.5f * s, hh = th * 0.5f * s;
            const Vec2 corners[4] = {{c.x - hw, c.y - hh}, {c.x + hw, c.y - hh}, {c.x - hw, c.y + hh},
                                     {c.x + hw, c.y + hh}};
            // The texture's rows run from the top.
            const Rect uv(x0 / target.width, 1.0f - (y0 + th) / target.height, tw / target.width,
                          th / target.height);
            r->drawQuad(tex, corners, uv, white, BlendMode::Alpha);
        }
    }
}

}  // namespace engine
