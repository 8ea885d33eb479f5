/*
 * Fills a cup at the fountain. The cup is dragged to one of the places under "beizi", the tap with
 * the same tag is pressed, the juice fades in, and the panda then closes the panel and goes on to
 * the drinking step. The chosen place isn't stored: onTouchMoved makes it active and placedCup
 * finds it again in the later steps. The tag of the tap goes to DataManager, from which the panda
 * picks the picture of the juice.
 */
#include "halls/zhenxi/ZhenXiXiongMaoQiShuiView.h"

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "state/DataManager.h"
#include "views/HeadManager.h"

void ZhenXiXiongMaoQiShuiView::onRun() {
    addGrayLayer();
    loadLayouts({}, {.file = "4_xiongmao_qishui.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    if (Node* cup = ui("beizi_btn")) cup->setVisible(false);
    if (Node* places = ui("beizi"))
        for (Node* p : places->getChildren()) {
            // No place may start active, or placedCup would report a cup before one is put down.
            setNodeState(p, NODE_HIDDEN);
            if (Node* juice = p->getChildByName("guozhi")) juice->setOpacity(0);
            if (Node* par = p->getChildByName("par")) par->setVisible(false);
        }
    changeStepAfter(0.5f, QISHUI_STEP_CUP);
}

Node* ZhenXiXiongMaoQiShuiView::placedCup() {
    if (Node* places = ui("beizi"))
        for (Node* p : places->getChildren())
            if (isActive(p)) return p;
    return nullptr;
}

void ZhenXiXiongMaoQiShuiView::enterStep(int step) {
    if (step == QISHUI_STEP_CUP) {
        EffectManager::getInstance()->addToolEffect(ui("beizi_btn"));
    } else if (step == QISHUI_STEP_TAP) {
        // Tags tie taps to places. With the cup at the place tagged 2, only a tap tagged 2 gets
        // the hand here and answers in onTouchBegan.
        Node* cup = placedCup();
        if (Node* taps = ui("kaiguan"))
            for (Node* t : taps->getChildren())
                if (cup && t->getTag() == cup->getTag()) HeadManager::getInstance()->addClickHead(t, HEADPOSITION_CENTER);
    } else if (step == QISHUI_STEP_POUR) {
        Node* cup = placedCup();
        if (!cup) return;
        // The sound loops until it is stopped by the same file name in the timer below, which runs
        // for as long as the juice fades in.
        SoundManager::getInstance()->playLoopEffect("ert_4/daoqishui.mp3");
        if (Node* par = cup->getChildByName("par")) par->setVisible(true);
        if (Node* juice = cup->getChildByName("guozhi")) juice->runAction(FadeTo::create(kPourSeconds, 255));
        after(kPourSeconds, [this, cup] {
            SoundManager::getInstance()->stopLoopEffect("ert_4/daoqishui.mp3");
            if (Node* par = cup->getChildByName("par")) par->setVisible(false);
            changeStep(QISHUI_STEP_DONE);
        });
    } else if (step == QISHUI_STEP_DONE) {
        if (ZhenXiXiongMaoView* p = panda()) p->closePanel(this, XIONGMAO_STEP_DRINK);
    }
}

bool ZhenXiXiongMaoQiShuiView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    if (getStep() == QISHUI_STEP_CUP && !getDropNode()) {
        Node* cup = ui("beizi_btn");
        if (!getIsClickNode(cup, at)) return false;
        setDropNode(cup);
        onDropBegin(touch, {.scale = 1.2f});
        // Any place will take the cup, so each one gets a guiding hand.
        if (Node* places = ui("beizi"))
            for (Node* p : places->getChildren()) HeadManager::getInstance()->addGuideHead(p, HEADPOSITION_TOP);
        return true;
    }
    if (getStep() == QISHUI_STEP_TAP) {
        Node* cup = placedCup();
        if (Node* taps = ui("kaiguan"))
            for (Node* t : taps->getChildren())
                if (cup && t->getTag() == cup->getTag() && getIsClickNode(t, at)) {
                    setClickNode(t);
                    return true;
                }
    }
    return false;
}

void ZhenXiXiongMaoQiShuiView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    if (!getDropNode() || !ghost) return;
    if (ghost->isVisible())
        if (Node* places = ui("beizi"))
            for (Node* p : places->getChildren()) {
                if (!getIsClickNode(p, touch->getLocation())) continue;
                // The hands go once the cup is down, and the release then removes them only for a
                // cup that was not placed.
                HeadManager::getInstance()->removeGuideHead();
                ghost->setVisible(false);
                setNodeState(getDropNode(), NODE_GONE);
                setNodeState(p, NODE_ACTIVE);
                break;
            }
    onDropMove(touch);
}

void ZhenXiXiongMaoQiShuiView::onTouchEnded(Touch* touch, Event*) {
    if (Node* tap = getClickNode()) {
        setClickNode(nullptr);
        HeadManager::getInstance()->removeClickHead();
        // This has to be stored before the panel closes, because fillQiShui reads it when the
        // panda enters the drinking step.
        DataManager::getInstance()->setGuoZhiNum(tap->getTag());
        changeStep(QISHUI_STEP_POUR);
        return;
    }
    if (!getDropNode()) return;
    Sprite* ghost = getDropingView();
    // The hidden ghost tells that the cup was placed. It is read before onDropEnd ends the drag.
    const bool placed = ghost && !ghost->isVisible();
    if (!placed) HeadManager::getInstance()->removeGuideHead();
    onDropEnd(touch);
    // The tap step waits for the release, so no tap is offered while the finger still holds the
    // cup.
    if (placed) changeStep(QISHUI_STEP_TAP);
}
