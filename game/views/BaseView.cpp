/*
 * Routes engine touches to a view's virtual handlers and supplies the hit tests, delayed calls,
 * dimming layer and panel animations that views share. Entering the view registers its listener,
 * and a cancelled touch is handled as a lifted one unless a subclass overrides that. addSUINode()
 * and removeSUINode() scale the panel's UI node, not the panel itself, and the close flag keeps a
 * panel from being removed twice. UIView replaces the scene-graph listener with a fixed-priority
 * one and takes it down itself on exit.
 */
#include "views/BaseView.h"

#include "engine/render/Sprite.h"
#include "views/ScreenScale.h"

bool BaseView::init() {
    onRun();
    return true;
}

bool BaseView::onTouchBegan(Touch*, Event*) { return false; }
void BaseView::onTouchMoved(Touch*, Event*) {}
void BaseView::onTouchEnded(Touch*, Event*) {}
void BaseView::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

EventListenerTouchOneByOne* BaseView::makeTouchListener() {
    auto* l = EventListenerTouchOneByOne::create();
    // A touch that onTouchBegan() accepts goes to no later listener. The callbacks hold a bare
    // pointer to the view, so the listener must not stay active after the view is gone.
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return l;
}

void BaseView::onEnter() {
    Node::onEnter();
    registerTouchListener();
}

void BaseView::registerTouchListener() {
    // The dispatcher drops it when the view is cleaned up; re-entering keeps it.
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener.get(), this);
}

bool BaseView::isHittable(Node* node) {
    return node && node->isVisible() && node->getOpacity() != 0 && screen::ancestorsVisible(node);
}

bool BaseView::getIsClickNode(Node* node, const Vec2& location) {
    if (!isHittable(node)) return false;
    // The bounding box is given in the parent's space, so the location is converted with the
    // parent and not with the node itself.
    Vec2 p = node->getParent() ? node->getParent()->convertToNodeSpace(location) : location;
    return node->getBoundingBox().containsPoint(p);
}

bool BaseView::getIsClickNodeRect(Node* node, const Vec2& location, float side) {
    if (!isHittable(node)) return false;
    Vec2 p = node->getParent() ? node->getParent()->convertToNodeSpace(location) : location;
    // The square is centred on the touch: a side of 40 at scale 1 around (100, 100) covers 80 to
    // 120 on both axes. Touching the box is enough, which makes small nodes easier to hit.
    float s = side * screen::smallScale();
    Rect square(p.x - s / 2, p.y - s / 2, s, s);
    return node->getBoundingBox().intersectsRect(square);
}

Node* BaseView::getYingZi(Node* node) {
    if (!node || !node->getParent()) return nullptr;
    // The pairing is by tag among siblings, so a node and its shadow must share a parent and a
    // tag.
    for (Node* c : node->getParent()->getChildren())
        if (c->getName() == "yingzi" && c->getTag() == node->getTag()) return c;
    return nullptr;
}

Action* BaseView::after(float seconds, std::function<void()> call) {
    // The timer is an action on this view, so stopAllActions() on the view also drops calls that
    // are still waiting.
    return runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(call))));
}

void BaseView::addGrayLayer() {
    Sprite* gray = Sprite::create("common/hui.png");
    if (!gray) return;
    Size win = Director::getInstance()->getWinSize();
    // removeSUINode() looks the layer up by this name to fade it out.
    gray->setName("grayLayer");
    gray->setPosition(win.width / 2, win.height / 2);
    // Each axis is stretched separately to fill the window: a 100x50 picture on a 1000x800 window
    // gets scales 10 and 16.
    gray->setScale(win.width / gray->getContentSize().width, win.height / gray->getContentSize().height);
    gray->setOpacity(0);
    addChild(gray);
    gray->runAction(FadeTo::create(kGrayFadeSeconds, 255));
}

void BaseView::addSUINode(Node* panel, ADD_UI_TYPE) {
    if (!panel) return;
    addChild(panel);
    auto* view = dynamic_cast<BaseView*>(panel);
    Node* ui = view ? view->getUINode() : nullptr;
    if (!ui) return;
    // The layout's own scale is read before it is zeroed, so a UI fitted at 0.8 grows from 0 back
    // to 0.8.
    float sx = ui->getScaleX(), sy = ui->getScaleY();
    ui->setScale(0);
    ui->runAction(EaseBackOut::create(ScaleTo::create(0.5f, sx, sy)));
}

void BaseView::removeSUINode(Node* panel, ADD_UI_TYPE, const std::function<void()>& callback) {
    auto* view = dynamic_cast<BaseView*>(panel);
    // A panel already closing is left alone, so a second call neither restarts the animation nor
    // runs the callback again.
    if (!view || view->getIsClose()) return;
    view->setIsClose(true);
    Node* ui = view->getUINode();
    auto finish = CallFunc::create([view, callback] {
        // The callback runs while the panel is still in the tree; removal comes after it.
        if (callback) callback();
        view->removeFromParent();
    });
    if (ui) {
        ui->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0)), finish));
    } else {
        // Without a UI node the panel waits the same half second, so the callback's timing does
        // not change and the grey can fade out.
        view->runAction(Sequence::create(DelayTime::create(0.5f), finish));
    }
    if (Node* gray = view->getChildByName("grayLayer")) gray->runAction(FadeTo::create(0.5f, 0));
}

void UIView::registerTouchListener() {
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(), -4);
}

void UIView::onExit() {
    // A fixed-priority listener is not tied to a node, so it would go on calling this view after
    // it left. Dropping the reference makes the next entry build a new one.
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener = RefPtr<EventListenerTouchOneByOne>();
    BaseView::onExit();
}
