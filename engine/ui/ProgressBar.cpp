/*
 * Draws the left part of one texture by cutting the rectangle and the texture range by the same
 * fraction, so the picture is uncovered and not squeezed. Setting a texture replaces the size but
 * keeps the percentage.
 */
#include "engine/ui/ProgressBar.h"

#include <algorithm>

#include "engine/render/Texture2D.h"
#include "engine/ui/WidgetUtil.h"

namespace engine {

ProgressBar* ProgressBar::create(const std::string& pictureName, float percent) {
    return createAutoreleased<ProgressBar>(TextureCache::getInstance().addImage(pictureName), percent);
}

ProgressBar* ProgressBar::createWithTexture(Texture2D* tex, float percent) {
    return createAutoreleased<ProgressBar>(tex, percent);
}

ProgressBar::~ProgressBar() = default;

bool ProgressBar::init(Texture2D* tex, float percent) {
    setAnchorPoint({0.5f, 0.5f});
    setTexture(tex);
    setPercentage(percent);
    return true;
}

void ProgressBar::setPercentage(float percent) {
    // NaN would poison the drawn width; treat it as empty.
    _percent = percent > 0 ? std::min(percent, 100.0f) : 0.0f;
}

void ProgressBar::setTexture(const std::string& pictureName) {
    setTexture(TextureCache::getInstance().addImage(pictureName));
}

// Null is accepted: the size becomes zero and draw returns early until a texture is set.
void ProgressBar::setTexture(Texture2D* tex) {
    _texture = tex;
    setContentSize(tex ? tex->getContentSize() : Size::ZERO);
}

Rect ProgressBar::getFilledRect() const {
    return {0, 0, _contentSize.width * _percent / 100.0f, _contentSize.height};
}

void ProgressBar::draw(Renderer* r, const AffineTransform& world, uint8_t opacity, const Color3B& color) {
    if (!_texture || _percent <= 0) return;
    // At 37 with a content width of 200 the rectangle is 74 wide and u runs from 0 to 0.37.
    ui::drawTexturedRect(r, _texture.get(), world, getFilledRect(), 0, 0, _percent / 100.0f, 1,
                         ui::vertexColor(color, opacity));
}

}  // namespace engine
