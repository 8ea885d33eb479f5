/*
 * Registers a touch listener while the layer is on stage and claims a touch only if a child named
 * drop_view exists when it begins.
 */
#include "app/EffectLayer.h"
#include "app/LayerSingleton.h"

EffectLayer* EffectLayer::getInstance() { return layerSingleton<EffectLayer>(); }

void EffectLayer::onEnter() {
    Layer::onEnter();
    if (_guard && _guard->isRegistered()) return;
    _guard = EventListenerTouchOneByOne::create();
    _guard->setSwallowTouches(true);
    _guard->onTouchBegan = [this](Touch*, Event*) { return getChildByName("drop_view") != nullptr; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_guard, -3);
}

void EffectLayer::onExit() {
    if (_guard) Director::getInstance()->getEventDispatcher()->removeEventListener(_guard);
    // Cleared after removal, so the next onEnter() does not test an old pointer.
    _guard = nullptr;
    Layer::onExit();
}
