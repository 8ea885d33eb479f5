/*
 * Ties a rectangle to a texture and keeps that texture alive for as long as the frame lives. The
 * factories narrow down to the one taking a texture and a rectangle, and init stores both.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& pictureName) {
    Texture2D* tex = TextureCache::getInstance().addImage(pictureName);
    if (!tex) return nullptr;
    SpriteFrame* f = createWithTexture(tex);
    // Set only here, so frames made straight from a texture have an empty name.
    if (f) f->_picture = pictureName;
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* tex) {
    if (!tex) return nullptr;
    return createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* tex, const Rect& rect) {
    return createAutoreleased<SpriteFrame>(tex, rect);
}

bool SpriteFrame::init(Texture2D* tex, const Rect& rect) {
    if (!tex) return false;
    tex->retain();
    _texture = tex;
    _rect = rect;
    return true;
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

}  // namespace engine
