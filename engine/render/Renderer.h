#pragma once
// What nodes draw through. Coordinates are world pixels, origin bottom-left;
// the renderer flips to the target's own rows.
#include "engine/base/Geometry.h"

namespace engine {

class Image;
class Texture2D;
class RenderTexture;

enum class BlendMode { Alpha, Additive };

struct Vertex {
    float x, y;
    Color4B color;  // straight alpha, multiplies the texture
    float u, v;  // 0..1 across the texture, v = 0 at the top row
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Pixel size of what is drawn into now (window frame or render texture).
    virtual Size getTargetSize() const = 0;
    virtual void clear(const Color4B& c) = 0;
    // Triangles, three indices each; tex may be null for flat colour.
    virtual void drawTriangles(Texture2D* tex, const Vertex* vertices, int vertexCount, const int* indices,
                               int indexCount, BlendMode blend) = 0;
    // Quad corners in order bottom-left, bottom-right, top-left, top-right.
    virtual void drawQuad(Texture2D* tex, const Vec2 corners[4], const Rect& uv, const Color4B& color, BlendMode blend);
    // Clips drawing to a world rectangle (nested clips intersect).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // Redirects drawing into a render texture until popTarget().
    virtual void pushTarget(RenderTexture* target) = 0;
    virtual void popTarget() = 0;
    // Sends batched geometry on.
    virtual void flush() = 0;
    // Lets go of the renderer's copy of every picture the last frame did not
    // draw and that can be had again (from its file, or the pixels kept in
    // memory); each uploads again at its next draw. For a scene covered whole
    // by another, whose pictures would otherwise sit unseen in the driver.
    virtual void releaseUndrawn() {}
    // Sends the picture to the driver now, read from its file if need be,
    // unless the driver holds it as it stands; true when it did. For
    // pictures about to show, so their first frame need not read them.
    virtual bool uploadNow(Texture2D* /*tex*/) { return false; }
    // The pixels of a render texture (null: the frame) as an autoreleased
    // picture, rows from the top, straight alpha; null when unreadable.
    virtual Image* readPixels(RenderTexture* /*target*/) { return nullptr; }
};

}  // namespace engine
