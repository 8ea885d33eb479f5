/*
 * Offers new teeth and passes the chosen one to the mouth close-up. Tapping a tooth stores its tag
 * and ticks it; tapping "next" reads the hall's step to pick the gap to fill, moves the hall on
 * and sends the tray away.
 */
#include "halls/mengshou/MengShouLaoHuYaView.h"

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "views/HallLayout.h"

void MengShouLaoHuYaView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio("3_laohu_ya.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    if (Node* next = childAt(ui, "tool/tool3/next")) next->setVisible(false);
    addComeAction(TOOL_COME_ROTAION_UP);
}

void MengShouLaoHuYaView::onToolClick(Touch*) {
    Node* tapped = getClickNode();
    Node* next = childAt(getUINode(), "tool/tool3/next");
    // Read before the reset, which shows every tool again.
    const bool firstChoice = next && !next->isVisible();
    initTool();
    auto* hall = dynamic_cast<MengShouGuanView*>(getParent());
    if (!tapped || !hall) return;
    if (tapped == next) {
        MengShouLaoHuZuiView* mouth = hall->getZuiView();
        // The first gap leads back to the pliers for the second bad tooth, the second one on to
        // the suction.
        if (hall->getStep() == MENGSHOU_STEP_YA_1) {
            if (mouth) mouth->addYa1(_chosen);
            hall->changeStep(MENGSHOU_STEP_QIANZI_2);
        } else if (hall->getStep() == MENGSHOU_STEP_YA_2) {
            if (mouth) mouth->addYa2(_chosen);
            hall->changeStep(MENGSHOU_STEP_XISHUI);
        }
        addExitAction(TOOL_COME_ROTAION_DOWN);
        return;
    }
    // Clears both rows before the new tick is added, so one tooth at a time carries it.
    for (const char* group : {"tool/tool1", "tool/tool2"})
        if (Node* g = childAt(getUINode(), group))
            for (Node* tooth : g->getChildren()) tooth->removeAllChildren();
    // The tag becomes the number in the picture's file name, so tags in the layout must match the
    // pictures.
    _chosen = tapped->getTag();
    EffectManager::getInstance()->addDuiGou(tapped);
    if (next && firstChoice) {
        next->setVisible(true);
        ParManager::getInstance()->addWanChengXiaoParticle(next, true);
    }
}
