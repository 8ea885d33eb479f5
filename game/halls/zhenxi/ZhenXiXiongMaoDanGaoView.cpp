/*
 * Moves cake decorations from "tool" to the spots under "zhuzi" that carry the same tag. A touch
 * lifts a decoration, a move places it as soon as its working point reaches a free matching spot,
 * and the release checks whether every spot is filled and then has the panda close the panel.
 * Progress is kept only in the state of the nodes.
 */
#include "halls/zhenxi/ZhenXiXiongMaoDanGaoView.h"

#include "fx/ParManager.h"

void ZhenXiXiongMaoDanGaoView::onRun() {
    loadLayouts({}, {.file = "4_xiongmao_dangao.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    if (Node* slots = ui("zhuzi"))
        for (Node* s : slots->getChildren()) setNodeState(s, NODE_HIDDEN);
}

bool ZhenXiXiongMaoDanGaoView::onTouchBegan(Touch* touch, Event*) {
    // A touch taken while the panel closes could end in onTouchEnded and call closePanel a second
    // time.
    if (getDropNode() || getIsClose()) return false;
    if (Node* tools = ui("tool"))
        for (Node* t : tools->getChildren()) {
            if (!getIsClickNode(t, touch->getLocation())) continue;
            setDropNode(t);
            onDropBegin(touch, {.scale = 1.2f});
            return true;
        }
    return false;
}

void ZhenXiXiongMaoDanGaoView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    Node* decoration = getDropNode();
    if (!decoration || !ghost) return;
    // The hidden ghost marks a decoration as placed, so one drag can't fill two spots.
    if (ghost->isVisible())
        if (Node* slots = ui("zhuzi"))
            for (Node* slot : slots->getChildren()) {
                if (slot->getTag() != decoration->getTag() || isActive(slot) ||
                    !getIsClickNode(slot, workPoint(touch)))
                    continue;
                ghost->setVisible(false);
                setNodeState(decoration, NODE_GONE);
                setNodeState(slot, NODE_ACTIVE);
                const float s = slot->getScaleX();
                // A spot at scale 0.5 jumps to 0.6 and settles back to 0.5 in 0.3 seconds.
                slot->setScale(s * 1.2f);
                slot->runAction(ScaleTo::create(0.3f, s));
                ParManager::getInstance()->addWanChengXiaoParticle(slot, true);
                break;
            }
    onDropMove(touch);
}

void ZhenXiXiongMaoDanGaoView::onTouchEnded(Touch* touch, Event*) {
    if (!getDropNode()) return;
    onDropEnd(touch);
    bool all = true;
    if (Node* slots = ui("zhuzi"))
        for (Node* slot : slots->getChildren()) all = all && slot->getOpacity() >= 2;
    if (all)
        if (ZhenXiXiongMaoView* p = panda()) p->closePanel(this, XIONGMAO_STEP_DANGAO_EAT);
}
