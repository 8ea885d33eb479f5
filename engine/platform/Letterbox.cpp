/*
 * Computes one scale and offset for the frame, then uses them in both directions to convert
 * points, flipping y on the way.
 */
#include "engine/platform/Letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(const Size& frame, const Size& window) : _frame(frame) {
    if (frame.width <= 0 || frame.height <= 0 || window.width <= 0 || window.height <= 0) {
        // Keeps _scale at 1, so windowToWorld never divides by zero.
        _viewport = Rect(0, 0, frame.width, frame.height);
        return;
    }
    // The tighter axis decides: 1024x768 in 2560x1536 scales by 2, leaving 256-pixel side bars.
    _scale = std::min(window.width / frame.width, window.height / frame.height);
    float w = frame.width * _scale, h = frame.height * _scale;
    _viewport = Rect((window.width - w) * 0.5f, (window.height - h) * 0.5f, w, h);
}

Vec2 Letterbox::windowToWorld(const Vec2& p) const {
    return {(p.x - _viewport.origin.x) / _scale, _frame.height - (p.y - _viewport.origin.y) / _scale};
}

Vec2 Letterbox::worldToWindow(const Vec2& p) const {
    return {_viewport.origin.x + p.x * _scale, _viewport.origin.y + (_frame.height - p.y) * _scale};
}

}  // namespace engine
