#pragma once
// Fits the fixed frame into a window of any size: scaled uniformly, centred,
// with bars on the two sides that are left over.
#include "engine/base/Geometry.h"

namespace engine {

class Letterbox {
public:
    Letterbox() = default;
    Letterbox(const Size& frame, const Size& window);
    float scale() const { return _scale; }
    // Where the frame lands, in window pixels with the origin top-left.
    const Rect& viewport() const { return _viewport; }
    // Window pixel (origin top-left, y down) to world point (origin
    // bottom-left, y up). Points in the bars land outside the frame.
    Vec2 windowToWorld(const Vec2& window) const;
    Vec2 worldToWindow(const Vec2& world) const;

private:
    Size _frame{1024, 768};
    Rect _viewport{0, 0, 1024, 768};
    float _scale = 1;
};

}  // namespace engine
