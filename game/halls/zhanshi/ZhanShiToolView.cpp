/*
 * Acts on taps in the stage's tray: one tool opens the hall's camera, the others swap the particle
 * backdrop.
 */
#include "halls/zhanshi/ZhanShiToolView.h"

#include <string>

#include "fx/ReaderManager.h"
#include "halls/zhanshi/ZhanShiView.h"
#include "views/ScreenScale.h"

void ZhanShiToolView::onRun() {
    if (Node* layout = ReaderManager::getNodeFromStudio("6_ui.csb", ALIGN_BOTTOM_RIGHT, SCALE_FIT)) {
        setUINode(layout);
        addChild(layout);
    }
}

void ZhanShiToolView::onToolClick(Touch*) {
    Node* tool = getClickNode();
    auto* hall = dynamic_cast<ZhanShiView*>(getParent());
    if (!tool || !hall) return;
    initTool();
    onToolClickShake();
    if (tool->getName() == "zhaoxiang") hall->openCamera();
    else if (tool->getName() == "lizi") addBackdrop(hall, tool->getTag());
}

void ZhanShiToolView::addBackdrop(Node* hall, int tag) {
    if (!hall) return;
    // The old backdrop is found by name and goes before the new one is loaded, so a file that
    // fails to load leaves the hall without any.
    if (Node* old = hall->getChildByName(kBackdropName)) old->removeFromParent();
    ParticleSystem* p = ParticleSystem::create("ert_6/particle_lizi" + std::to_string(tag) + ".plist");
    if (!p) return;
    p->setScale(screen::smallScale());
    p->setName(kBackdropName);
    hall->addChild(p);
    const Size win = Director::getInstance()->getWinSize();
    // Tag 1 sits at the top edge, 2 and 4 in the centre, any other at the bottom edge.
    if (tag == 1) p->setPosition(win.width / 2, win.height);
    else if (tag == 2 || tag == 4) p->setPosition(win.width / 2, win.height / 2);
    else p->setPosition(win.width / 2, 0);
}
