/*
 * Cooks the snack as a chain of steps: dragging the bowl to the pot starts the pour, a timer leads
 * to the switch, a tap on the switch starts the cooking, and a second timer leads to the end,
 * where the panda closes the panel. New touches are taken only in the bowl and switch steps, so
 * the timed steps can't be started twice. The raw and cooked pieces both lie in the pot from the
 * start, and fade decides which of them is seen.
 */
#include "halls/zhenxi/ZhenXiXiongMaoMiaoCuiJiaoView.h"

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "views/HeadManager.h"

void ZhenXiXiongMaoMiaoCuiJiaoView::onRun() {
    loadLayouts({}, {.file = "4_xiongmao_miaocuijiao.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    // Zero seconds sets the opacity at once. The pour later brings "sheng" to 255, and the cooking
    // fades it out again while "shu" comes in.
    fade("guo/sheng", 0, 0);
    fade("guo/shu", 0, 0);
    for (const char* n : {"guo/guogai", "guo/par", "wan"})
        if (Node* node = ui(n)) node->setVisible(false);
    changeStepAfter(0.5f, SNACK_STEP_BOWL);
}

// A group of pieces, or one picture, fades (at once when seconds is 0).
void ZhenXiXiongMaoMiaoCuiJiaoView::fade(const char* group, float seconds, uint8_t to) {
    Node* g = ui(group);
    if (!g) return;
    std::vector<Node*> pieces(g->getChildren().begin(), g->getChildren().end());
    // A node without children is the picture itself, so it is faded in place of a group.
    if (pieces.empty()) pieces.push_back(g);
    for (Node* p : pieces) {
        if (seconds <= 0) p->setOpacity(to);
        else p->runAction(FadeTo::create(seconds, to));
    }
}

void ZhenXiXiongMaoMiaoCuiJiaoView::enterStep(int step) {
    SoundManager* sound = SoundManager::getInstance();
    switch (step) {
        case SNACK_STEP_BOWL: EffectManager::getInstance()->addToolEffect(ui("wan")); break;
        case SNACK_STEP_POUR: {
            sound->playEffect("ert_4/daomiaocuijiao.mp3");
            Node* pour = ReaderManager::getActionNodeFromStudio(kPourAnimation, ALIGN_NONE, SCALE_NONE, false);
            if (pour) getUINode()->addChild(pour);
            fade("guo/sheng", 1.5f, 255);
            // The wait equals the fade of the raw pieces, so the pouring picture leaves just as
            // they reach full opacity.
            after(1.5f, [this, pour] {
                if (pour) pour->removeFromParent();
                changeStep(SNACK_STEP_SWITCH);
            });
            break;
        }
        case SNACK_STEP_SWITCH:
            if (Node* lid = ui("guo/guogai")) lid->setVisible(true);
            HeadManager::getInstance()->addClickHead(ui("guo/kaiguan"), HEADPOSITION_CENTER);
            break;
        case SNACK_STEP_COOK: {
            if (Node* par = ui("guo/par")) par->setVisible(true);
            sound->playEffect("ert_4/zhumiaocuijiao.mp3");
            // One swing is four turns of 0.1 seconds, and seven swings take 2.8 seconds. The pot
            // is therefore upright again before the 3 second timer ends the step.
            if (Node* pot = ui("guo"))
                pot->runAction(Repeat::create(Sequence::create(RotateTo::create(0.1f, 10), RotateTo::create(0.1f, 0),
                                                               RotateTo::create(0.1f, -10), RotateTo::create(0.1f, 0)),
                                              7));
            fade("guo/sheng", 3.0f, 0);
            fade("guo/shu", 3.0f, 255);
            after(3.0f, [this] {
                if (Node* par = ui("guo/par")) par->setVisible(false);
                changeStep(SNACK_STEP_DONE);
            });
            break;
        }
        case SNACK_STEP_DONE:
            if (ZhenXiXiongMaoView* p = panda()) p->closePanel(this, XIONGMAO_STEP_SNACK_EAT);
            break;
        default: break;
    }
}

bool ZhenXiXiongMaoMiaoCuiJiaoView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    if (getStep() == SNACK_STEP_BOWL && !getDropNode()) {
        Node* bowl = ui("wan");
        if (!isActive(bowl) || !getIsClickNode(bowl, at)) return false;
        setDropNode(bowl);
        onDropBegin(touch, {.scale = 1.2f});
        return true;
    }
    if (getStep() == SNACK_STEP_SWITCH && getIsClickNode(ui("guo/kaiguan"), at)) {
        setClickNode(ui("guo/kaiguan"));
        return true;
    }
    return false;
}

void ZhenXiXiongMaoMiaoCuiJiaoView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    if (!getDropNode() || !ghost) return;
    // Hiding the ghost and leaving the bowl step both keep the pour from starting again while the
    // finger is still down. The drag itself ends later, in onTouchEnded.
    if (ghost->isVisible() && getStep() == SNACK_STEP_BOWL && getIsClickNode(ui("guo"), workPoint(touch))) {
        ghost->setVisible(false);
        setNodeState(getDropNode(), NODE_GONE);
        changeStep(SNACK_STEP_POUR);
    }
    onDropMove(touch);
}

void ZhenXiXiongMaoMiaoCuiJiaoView::onTouchEnded(Touch* touch, Event*) {
    if (Node* sw = getClickNode()) {
        // The click is cleared before the step changes, so this tap is used once.
        setClickNode(nullptr);
        HeadManager::getInstance()->removeClickHead();
        sw->runAction(RotateTo::create(0.5f, 90));
        changeStep(SNACK_STEP_COOK);
        return;
    }
    if (!getDropNode()) return;
    onDropEnd(touch);
}
