/*
 * Keeps up to three nodes as children and leaves at most one of them visible. Each image setter
 * and each state change ends in updateShown, which asks getShownImage for the one that fits the
 * flags held by MenuItem and hides the rest. The content size comes from the normal image alone,
 * so a pressed or disabled image of another size does not change it.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/render/Sprite.h"

namespace engine {

namespace {
constexpr float kPressedScale = 0.92f;

Node* picture(const std::string& name) { return name.empty() ? nullptr : Sprite::create(name); }
}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed, const Callback& cb) {
    return create(normal, pressed, "", cb);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& pressed,
                                     const std::string& disabled, const Callback& cb) {
    return createWithNodes(picture(normal), picture(pressed), picture(disabled), cb);
}

MenuItemImage* MenuItemImage::createWithNodes(Node* normal, Node* pressed, Node* disabled, const Callback& cb) {
    return createAutoreleased<MenuItemImage>(normal, pressed, disabled, cb);
}

bool MenuItemImage::init(Node* normal, Node* pressed, Node* disabled, const Callback& cb) {
    if (!MenuItem::init(cb)) return false;
    setNormalImage(normal);
    setSelectedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

// The slot and the child list must change together. Setting the same node again returns early,
// since removing it first could free it before it is added back.
void MenuItemImage::replace(Node*& slot, Node* n) {
    if (slot == n) return;
    if (slot) removeChild(slot, true);
    slot = n;
    if (n) {
        if (n->getParent()) n->removeFromParent();
        n->setAnchorPoint({0, 0});
        n->setPosition(0, 0);
        addChild(n);
    }
}

void MenuItemImage::setNormalImage(Node* n) {
    replace(_normal, n);
    setContentSize(n ? n->getContentSize() : Size::ZERO);
    updateShown();
}

void MenuItemImage::setSelectedImage(Node* n) {
    replace(_pressed, n);
    updateShown();
}

void MenuItemImage::setDisabledImage(Node* n) {
    replace(_disabled, n);
    updateShown();
}

Node* MenuItemImage::getShownImage() const {
    // A state without its own image falls through to the normal one, which may itself be null.
    if (!_enabled && _disabled) return _disabled;
    if (_enabled && _selected && _pressed) return _pressed;
    return _normal;
}

void MenuItemImage::updateShown() {
    Node* shown = getShownImage();
    for (Node* n : {_normal, _pressed, _disabled})
        if (n) n->setVisible(n == shown);
    if (_normal) {
        // No pressed picture: shrink the normal one about its centre.
        bool squeeze = _enabled && _selected && !_pressed;
        float s = squeeze ? kPressedScale : 1.0f;
        Size cs = _normal->getContentSize();
        _normal->setScale(s);
        // The anchor is the lower left corner, so scaling alone would shrink towards it. Half of
        // the lost size is added back on each side: a picture 100 wide at 0.92 moves right by 4.
        // At scale 1 the shift is 0, which undoes an earlier press.
        _normal->setPosition(cs.width * (1 - s) / 2, cs.height * (1 - s) / 2);
    }
}

void MenuItemImage::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    updateShown();
}

void MenuItemImage::selected() {
    MenuItem::selected();
    updateShown();
}

void MenuItemImage::unselected() {
    MenuItem::unselected();
    updateShown();
}

}  // namespace engine
