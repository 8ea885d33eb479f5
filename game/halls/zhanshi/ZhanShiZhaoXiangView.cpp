/*
 * Turns the drag of a knob or a ruler into a zoom of the hall's background and stage. The control
 * is picked when the touch begins and stays in charge until it ends; the shutter and the way back
 * act only then, and only if the finger is still on them.
 */
#include "halls/zhanshi/ZhanShiZhaoXiangView.h"

#include <algorithm>

#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/zhanshi/ZhanShiView.h"
#include "views/ScreenScale.h"

// At x = 233 the zoom is 0; at the right stop, 792, it is 559 / 560 * 0.4, about 0.399 times the
// fitted scale.
float ZhanShiZhaoXiangView::knobZoom(float x) { return (x - kKnobLeft) / kKnobSpan * kMostZoom * screen::smallScale(); }

// y runs from 0 down to -80: -40 gives 40 / 80 * 0.4, so 0.2 times the fitted scale.
float ZhanShiZhaoXiangView::rulerZoom(float y) { return -y / -kRulerLow * kMostZoom * screen::smallScale(); }

void ZhanShiZhaoXiangView::onRun() {
    if (Node* layout = ReaderManager::getActionNodeFromStudio("6_zhaoxiang.csb", ALIGN_CENTER, SCALE_FIT, true)) {
        setUINode(layout);
        addChild(layout);
    }
}

bool ZhanShiZhaoXiangView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* ui = getUINode();
    if (!ui) return false;
    for (const char* name : {"save", "dian", "kedu", "fanhui"}) {
        Node* n = ui->getChildByName(name);
        if (!n || !getIsClickNode(n, touch->getLocation())) continue;
        setClickNode(n);
        if (n->getName() == "kedu") _rulerLast = n->getParent()->convertToNodeSpace(touch->getLocation());
        return true;
    }
    return false;
}

void ZhanShiZhaoXiangView::onTouchMoved(Touch* touch, Event*) {
    Node* n = getClickNode();
    if (!n || !n->getParent()) return;
    const Vec2 p = n->getParent()->convertToNodeSpace(touch->getLocation());
    if (n->getName() == "dian") {
        n->setPositionX(std::clamp(p.x, kKnobLeft, kKnobRight));
        zoom(knobZoom(n->getPositionX()));
    } else if (n->getName() == "kedu") {
        Node* ruler = n->getChildByName("kedu");
        if (!ruler) return;
        ruler->setPositionY(std::clamp(ruler->getPositionY() + p.y - _rulerLast.y, kRulerLow, 0.0f));
        // Taken even when the clamp held the ruler, so on the way back it moves at once.
        _rulerLast = p;
        zoom(rulerZoom(ruler->getPositionY()));
    }
}

// z is added to the base scales, not to the present ones, so repeated moves do not pile up.
void ZhanShiZhaoXiangView::zoom(float z) {
    auto* hall = dynamic_cast<ZhanShiView*>(getParent());
    if (!hall) return;
    if (Node* bg = hall->getUIBgNode()) bg->setScale(screen::bigScale() + z);
    if (Node* stage = hall->getUINode()) stage->setScale(screen::smallScale() + z);
}

void ZhanShiZhaoXiangView::onTouchEnded(Touch* touch, Event*) {
    Node* n = getClickNode();
    setClickNode(nullptr);
    if (!n || !getIsClickNode(n, touch->getLocation())) return;
    if (n->getName() == "save") {
        if (auto* hall = dynamic_cast<ZhanShiView*>(getParent())) hall->takePhoto();
    } else if (n->getName() == "fanhui") {
        SoundManager::getInstance()->playClickTool();
        // The parent may hold the last reference; this one keeps the view alive until
        // removeFromParent() has returned.
        RefPtr<Node> keep(this);
        if (auto* hall = dynamic_cast<ZhanShiView*>(getParent())) hall->closeCamera();
        removeFromParent();
    }
}
