/*
 * Maps rects through their corners, and composes and inverts transforms as 2x3 matrices.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// An empty rect still counts as a point: joining (0,0,0,0) with (10,10,5,5) gives (0,0,15,15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// At 90 degrees the matrix is {0, -1, 1, 0}, so (1,0) goes to (0,-1): right turns to down.
AffineTransform AffineTransform::rotationClockwise(float degrees) {
    float rad = degreesToRadians(degrees);
    float cs = std::cos(rad), sn = std::sin(rad);
    return {cs, -sn, sn, cs, 0, 0};
}

// The result is the upright box around the turned shape, so it grows at a slant.
Rect AffineTransform::apply(const Rect& r) const {
    Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                 apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x);
        maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y);
        maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The inner offset passes through this matrix: scaling(2,2) over translation(3,0) has tx 6.
AffineTransform AffineTransform::concat(const AffineTransform& m) const {
    return {a * m.a + c * m.b,         b * m.a + d * m.b,         a * m.c + c * m.d,
            b * m.c + d * m.d,         a * m.tx + c * m.ty + tx,  b * m.tx + d * m.ty + ty};
}

AffineTransform AffineTransform::inverse() const {
    float det = a * d - b * c;
    // A zero scale flattens the plane and has no inverse; identity avoids dividing by zero.
    if (det == 0) return identity();
    float id = 1.0f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
