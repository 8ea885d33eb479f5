/*
 * A node that owns a texture, draws other nodes into it and shows it through a child sprite. begin
 * borrows the Director's renderer and redirects it here, and end hands it back; in between,
 * _renderer is set and doubles as the drawing flag. Clearing and reading back work outside that
 * pair too, falling back to the texture's pixels in memory when there is no renderer.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Director.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// Clamps before scaling, so the result always fits a byte; 0.5 gives 127.5 and rounds to 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createAutoreleased<RenderTexture>(width, height);
}

// May fail after _texture is made; the destructor releases it then.
bool RenderTexture::init(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) return false;
    _texture = new Texture2D();
    if (!_texture->initAsTarget(width, height)) return false;
    _sprite = Sprite::createWithTexture(_texture);
    if (!_sprite) return false;
    const Size size = _texture->getContentSize();
    setContentSize(size);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Fading or tinting the canvas fades the picture it shows.
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _sprite->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    // The renderer must stop drawing into the texture before it is released.
    if (_renderer) end();
    if (_texture) _texture->release();
}

// A second begin is ignored, so a single end always restores the previous target. Without a
// renderer nothing starts, and draw does nothing.
void RenderTexture::begin() {
    if (_renderer) return;
    _renderer = Director::getInstance()->getRenderer();
    if (_renderer) _renderer->pushTarget(this);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const Color4B c(toByte(r), toByte(g), toByte(b), toByte(a));
    if (_renderer) {
        _renderer->clear(c);
        return;
    }
    if (Director::getInstance()->getRenderer()) {
        // The short begin and end pair sends the clear to this texture instead of the target bound
        // now.
        begin();
        _renderer->clear(c);
        end();
        return;
    }
    // No renderer yet: the pixels in memory are the picture.
    Image* img = _texture->getImage();
    img->fill(c);
    _texture->updateWithImage(img);
}

void RenderTexture::end() {
    if (!_renderer) return;
    _renderer->popTarget();
    _renderer = nullptr;
}

void RenderTexture::draw(Node* n) {
    if (!n || !_renderer) return;
    n->visit(_renderer, AffineTransform::identity(), 255, Color3B::WHITE);
}

// Prefers what the renderer reads back. Failing that, it copies the pixels in memory, so changes
// to the result leave the texture's own picture alone.
Image* RenderTexture::newImage() {
    Renderer* r = _renderer ? _renderer : Director::getInstance()->getRenderer();
    if (Image* img = r ? r->readPixels(this) : nullptr) return img;
    const Image* mem = _texture->getImage();
    Image* copy = Image::create(mem->getWidth(), mem->getHeight());
    std::copy(mem->getData(), mem->getData() + mem->getDataLen(), copy->getData());
    return copy;
}

bool RenderTexture::saveToFile(const std::string& path, bool withAlpha) {
    Image* img = newImage();
    return img && img->saveToFile(path, withAlpha);
}

void RenderTexture::visit(Renderer* r, const AffineTransform& parentWorld, uint8_t parentOpacity,
                          const Color3B& parentColor) {
    // Drawing a texture into itself is undefined on every back end.
    if (_renderer) return;
    Node::visit(r, parentWorld, parentOpacity, parentColor);
}

}  // namespace engine
