#include "app/EffectLayer.h"

EffectLayer* EffectLayer::getInstance() {
    static EffectLayer* layer = [] {
        EffectLayer* l = createAutoreleased<EffectLayer>();
        if (l) l->retain();
        return l;
    }();
    return layer;
}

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
    _guard = nullptr;
    Layer::onExit();
}
