/*
 * Offers the chameleon's colours and, only while the parent hunt is in its play step, passes the
 * tapped swatch's tag on as the colour number. In other steps a tap does nothing.
 */
#include "halls/zhenxi/ZhenXiBianSeLongToolView.h"

#include "halls/zhenxi/ZhenXiBianSeLongView.h"

void ZhenXiBianSeLongToolView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio("4_bianselong_ui.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
}

void ZhenXiBianSeLongToolView::onToolClick(Touch*) {
    auto* hunt = dynamic_cast<ZhenXiBianSeLongView*>(getParent());
    if (!hunt || hunt->getStep() != BIANSELONG_STEP_PLAY) return;
    initTool();
    onToolClickShake();
    Node* swatch = getClickNode();
    if (swatch && swatch->getName() == "bianselong") hunt->changeColour(swatch->getTag());
}
