/*
 * Shows the lion's bugs in a close-up and lets the child tap them away. A tapped bug is hidden and
 * leaves its remains for a second; when no bug is visible, the hall moves on to the blower and
 * removes this view.
 */
#include "halls/mengshou/MengShouShiZiChongZiView.h"

#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "halls/mengshou/MengShouGuanView.h"

void MengShouShiZiChongZiView::onRun() {
    addGrayLayer();
    Node* ui = ReaderManager::getActionNodeFromStudio("3_shizi_chongzi.csb", ALIGN_CENTER, SCALE_FIT, true);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
}

bool MengShouShiZiChongZiView::onTouchBegan(Touch*, Event*) { return !getIsClose(); }

void MengShouShiZiChongZiView::onTouchEnded(Touch* touch, Event*) {
    Node* bugs = getUINode() ? getUINode()->getChildByName("chongzi") : nullptr;
    if (!bugs || _cleared) return;
    for (Node* bug : bugs->getChildren()) {
        if (!getIsClickNode(bug, touch->getLocation())) continue;
        bug->setVisible(false);
        SoundManager::getInstance()->playEffect("ert_3/chongzisi.mp3");
        Sprite* remains = Sprite::create("ert_3/ert_shizi/ert_tanchu/st/ert_bian" + std::to_string(bug->getTag()) + ".png");
        if (!remains) continue;
        // The remains hang on the layout's root, not in the bugs' group, so the position is
        // converted through world space.
        remains->setPosition(getUINode()->convertToNodeSpace(bugs->convertToWorldSpace(bug->getPosition())));
        getUINode()->addChild(remains);
        remains->runAction(Sequence::create(DelayTime::create(1.0f), RemoveSelf::create()));
    }
    for (Node* bug : bugs->getChildren())
        if (bug->isVisible()) return;
    // Keeps taps during the last second from scheduling the step change again.
    _cleared = true;
    after(1.0f, [this] {
        // Holds the view until the callback ends, since the hall is told to remove it from inside
        // its own timer.
        RefPtr<Node> keep(this);
        if (auto* hall = dynamic_cast<MengShouGuanView*>(getParent())) {
            hall->changeStep(MENGSHOU_STEP_CHUIFENGJI);
            hall->removeSUINode(this, ADD_UI_TYPE_SCALE, nullptr);
        }
    });
}
