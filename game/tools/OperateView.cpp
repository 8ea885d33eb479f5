#include "tools/OperateView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fx/EffectManager.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "tools/SelectOperateManager.h"
#include "views/ScreenScale.h"
#include "views/Stage.h"

namespace {
// A mirrored sticker keeps facing its way while it grows or shrinks: the
// size is the scale's magnitude, the sign is the mirror.
float resized(float scale, float by) {
    const float size = std::fabs(scale) + by;
    const float clamped = by > 0 ? (size >= OperateView::kBiggest ? OperateView::kBiggest : size)
                                 : (size <= OperateView::kSmallest ? OperateView::kSmallest : size);
    return scale < 0 ? -clamped : clamped;
}

// A button's box on screen at its size in the layout: a press squashes it
// for a moment, which must not move the ring.
Rect restingBox(const Node* b) {
    const Size& s = b->getContentSize();
    const Vec2& a = b->getAnchorPoint();
    const Rect local(b->getPositionX() - s.width * a.x, b->getPositionY() - s.height * a.y, s.width, s.height);
    return b->getParent()->getNodeToWorldTransform().apply(local);
}

// How far [lo, hi] must move to lie within [low, high].
float into(float lo, float hi, float low, float high) {
    if (lo < low) return low - lo;
    if (hi > high) return high - hi;
    return 0;
}

bool overlap(const Rect& a, const Rect& b, float gap) {
    return a.getMinX() < b.getMaxX() + gap && b.getMinX() - gap < a.getMaxX() && a.getMinY() < b.getMaxY() + gap &&
           b.getMinY() - gap < a.getMaxY();
}
}  // namespace

void OperateView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("6_gongju.csb", ALIGN_NONE, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

void OperateView::placeAt(const Vec2& world) {
    setPosition(world);
    Node* ui = getUINode();
    if (!ui || ui->getChildren().empty()) return;
    ui->setPosition(0, 0);
    Rect ring = restingBox(ui->getChildren().front());
    for (Node* b : ui->getChildren()) ring = ring.unionWithRect(restingBox(b));

    const Size win = Director::getInstance()->getWinSize();
    const float gap = kEdgeGap * screen::smallScale();
    const float left = std::max(0.0f, stage::hudColumnRight()) + gap;
    Vec2 by(into(ring.getMinX(), ring.getMaxX(), left, win.width - gap),
            into(ring.getMinY(), ring.getMaxY(), gap, win.height - gap));
    // Off the next button too: under it or left of it, the shorter way that
    // stays in the window.
    const Rect next = stage::hudNextReach();
    const Rect moved(ring.origin + by, ring.size);
    if (next.size.width > 0 && overlap(moved, next, gap)) {
        const float down = next.getMinY() - gap - moved.getMaxY();
        const float aside = next.getMinX() - gap - moved.getMaxX();
        const bool downFits = moved.getMinY() + down >= gap;
        const bool asideFits = moved.getMinX() + aside >= left;
        if (downFits && (!asideFits || down >= aside)) by.y += down;
        else if (asideFits) by.x += aside;
    }
    ui->setPosition(convertToNodeSpace(world + by));
}

bool OperateView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (Node* ui = getUINode())
        for (Node* button : ui->getChildren())
            if (getIsClickNode(button, touch->getLocation())) {
                setClickNode(button);
                return true;
            }
    // Not ours: close, and let the stage below have the touch.
    RefPtr<Node> keep(this);
    SelectOperateManager::getInstance()->removeSelectOperate();
    return false;
}

void OperateView::onTouchEnded(Touch* touch, Event*) {
    Node* button = getClickNode();
    setClickNode(nullptr);
    if (!button || !getIsClickNode(button, touch->getLocation())) return;
    SoundManager::getInstance()->playEffect("click_btn.mp3");
    EffectManager::getInstance()->playToFlatToInit(button, 1, 1);
    act(button->getName());
}

void OperateView::act(const std::string& name) {
    Node* d = _zhuangShi;
    if (!d || !d->getParent()) return;
    const int n = static_cast<int>(d->getParent()->getChildrenCount());
    if (name == "shanchu") {
        RefPtr<Node> keep(this);
        _zhuangShi = nullptr;
        removeZorder(d);
        SelectOperateManager::getInstance()->removeSelectOperate();
    } else if (name == "shangceng") {
        onChangeZorder(d, d->getLocalZOrder() + 1);
    } else if (name == "xiaceng") {
        onChangeZorder(d, d->getLocalZOrder() - 1);
    } else if (name == "dingceng") {
        onChangeZorder(d, n - 1);
    } else if (name == "diceng") {
        onChangeZorder(d, 0);
    } else if (name == "fanzhuan") {
        d->setScaleX(-d->getScaleX());
    } else if (name == "fangda" || name == "suoxiao") {
        const float by = name == "fangda" ? kStep : -kStep;
        d->setScaleY(resized(d->getScaleY(), by));
        d->setScaleX(resized(d->getScaleX(), by));
    }
}

void OperateView::registerTouchListener() {
    if (_touchListener && _touchListener->isRegistered()) return;
    _touchListener = makeTouchListener();
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(_touchListener.get(),
                                                                                    kTouchPriority);
}

void OperateView::onExit() {
    if (_touchListener) Director::getInstance()->getEventDispatcher()->removeEventListener(_touchListener.get());
    _touchListener = RefPtr<EventListenerTouchOneByOne>();
    if (SelectOperateManager::getInstance()->getOperate() == this) SelectOperateManager::getInstance()->clearSelectOperate();
    BaseView::onExit();
}

void OperateView::addZorder(Node* d) {
    if (d && d->getParent()) d->setLocalZOrder(static_cast<int>(d->getParent()->getChildrenCount()) - 1);
}

void OperateView::removeZorder(Node* d) {
    if (!d || !d->getParent()) return;
    const int at = d->getLocalZOrder();
    const std::vector<Node*> stack = d->getParent()->getChildren();  // reordering sorts the parent's list
    for (Node* c : stack)
        if (c->getLocalZOrder() >= at) c->setLocalZOrder(c->getLocalZOrder() - 1);
    d->removeFromParent();
}

void OperateView::onChangeZorder(Node* d, int z) {
    if (!d || !d->getParent()) return;
    // n decorations hold the places 0 .. n-1; with a place more at the top
    // a sticker sent to the bottom left a hole, and "one up" from there did
    // nothing the child could see.
    const int n = static_cast<int>(d->getParent()->getChildrenCount());
    if (z < 0 || z > n - 1) return;
    const int old = d->getLocalZOrder();
    const std::vector<Node*> stack = d->getParent()->getChildren();  // reordering sorts the parent's list
    for (Node* c : stack) {
        if (c == d) continue;
        const int cz = c->getLocalZOrder();
        if (old < z && cz > old && cz <= z) c->setLocalZOrder(cz - 1);
        else if (old >= z && cz >= z && cz < old) c->setLocalZOrder(cz + 1);
    }
    d->setLocalZOrder(z);
}
