/*
 * Draws one picture as a scene node: a retained SpriteFrame says which part of a texture to show,
 * and the node's content size says how large. The factories make a sprite, run an init on it and
 * return it autoreleased, or null when the init fails. Picture changes go through takeFrame, which
 * keeps the reference count and the content size in step with the frame. At draw time the frame's
 * rectangle becomes fractions of the texture and the renderer gets a single quad.
 */
#include "engine/render/Sprite.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
template <class F>
Sprite* make(F&& initFn) {
    // A failed initFn deletes the sprite before the autorelease pool knows of it. On success the
    // pool owns the one reference, so a caller that keeps the sprite must retain it.
    auto* s = new Sprite();
    if (!initFn(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
// getTextureRect returns a reference, so its answer for a sprite without a frame has to outlive
// the call.
const Rect kNoRect;
}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}
Sprite* Sprite::create(const std::string& pictureName) {
    return make([&](Sprite* s) { return s->initWithFile(pictureName); });
}
Sprite* Sprite::createWithTexture(Texture2D* tex) {
    return make([&](Sprite* s) { return tex && s->initWithSpriteFrame(SpriteFrame::createWithTexture(tex)); });
}
Sprite* Sprite::createWithTexture(Texture2D* tex, const Rect& rect) {
    return make([&](Sprite* s) { return tex && s->initWithSpriteFrame(SpriteFrame::createWithTexture(tex, rect)); });
}
Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return frame && s->initWithSpriteFrame(frame); });
}

Sprite::~Sprite() {
    if (_frame) _frame->release();
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& pictureName) {
    if (!init()) return false;
    SpriteFrame* f = SpriteFrame::create(pictureName);
    if (!f) return false;
    takeFrame(f);
    _picture = pictureName;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !init()) return false;
    takeFrame(frame);
    _picture = frame->getPictureName();
    return true;
}

// Null drops the picture and sets the size to zero. The same frame again returns early, leaving
// the content size alone.
void Sprite::takeFrame(SpriteFrame* frame) {
    if (frame == _frame) return;
    if (frame) frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setTexture(const std::string& pictureName) {
    SpriteFrame* f = SpriteFrame::create(pictureName);
    if (!f) return;
    takeFrame(f);
    _picture = pictureName;
}

void Sprite::setTexture(Texture2D* tex) {
    // Only a frame as large as the whole texture counts as no change; after setTextureRect has cut
    // a smaller part, the same texture gets a new full frame.
    if (tex && _frame && tex == _frame->getTexture() && _frame->getRect().size == tex->getContentSize()) return;
    takeFrame(tex ? SpriteFrame::createWithTexture(tex) : nullptr);
    _picture.clear();
}

Texture2D* Sprite::getTexture() const { return _frame ? _frame->getTexture() : nullptr; }

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    takeFrame(frame);
    _picture = frame ? frame->getPictureName() : std::string();
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!_frame) return;
    // A new frame is made rather than the old one altered, since other sprites may share it.
    // _picture stays, as the texture is the same.
    takeFrame(SpriteFrame::createWithTexture(_frame->getTexture(), rect));
}

const Rect& Sprite::getTextureRect() const { return _frame ? _frame->getRect() : kNoRect; }

void Sprite::draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    Texture2D* tex = getTexture();
    // A texture here also means _frame is set, which the code below relies on.
    if (!r || !tex || opacity == 0) return;
    const float w = _contentSize.width, h = _contentSize.height;
    if (w <= 0 || h <= 0) return;
    const Vec2 corners[4] = {world.apply(Vec2(0, 0)), world.apply(Vec2(w, 0)), world.apply(Vec2(0, h)),
                             world.apply(Vec2(w, h))};
    // The frame's rectangle is in points, as is the texture's size.
    const Rect& px = _frame->getRect();
    const Size ts = tex->getContentSize();
    const float tw = ts.width, th = ts.height;
    // For a 64x64 rectangle at (64, 0) in a 256x128 texture this gives origin (0.25, 0) and size
    // (0.25, 0.5). Flipped in x, it starts at 0.5 with width -0.25.
    Rect uv(px.getMinX() / tw, px.getMinY() / th, px.size.width / tw, px.size.height / th);
    // A flip is a texture rectangle walked backwards.
    if (_flipX) uv = Rect(uv.getMaxX(), uv.origin.y, -uv.size.width, uv.size.height);
    if (_flipY) uv = Rect(uv.origin.x, uv.getMaxY(), uv.size.width, -uv.size.height);
    r->drawQuad(tex, corners, uv, Color4B(color.r, color.g, color.b, opacity), _blend);
}

}  // namespace engine
