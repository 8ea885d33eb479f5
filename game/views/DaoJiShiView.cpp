/*
 * Shows a pulsing start sign, counts down once it is tapped, and then hands control to the parent.
 * addDaoJiShi() is one beat: it lowers the counter, shows the child tagged with the new value and
 * books the next beat at the end of that child's action. From 4 the beats show 3, 2 and 1, a
 * second each, and the fourth call closes the view.
 */
#include "views/DaoJiShiView.h"

#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "views/StepMachine.h"

namespace {
constexpr int kGoTag = 4;
}

void DaoJiShiView::onRun() {
    addGrayLayer();
    Node* ui = ReaderManager::getNodeFromStudio("daojishi.csb", ALIGN_CENTER, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    for (Node* c : ui->getChildren()) c->setVisible(c->getTag() == kGoTag);
    SoundManager::getInstance()->playEffect("ert_1/go.mp3");
    if (Node* go = ui->getChildByTag(kGoTag))
        go->runAction(RepeatForever::create(Sequence::create(
            ScaleTo::create(0.3f, 1.1f), ScaleTo::create(0.3f, 0.9f), ScaleTo::create(0.3f, 1.0f))));
}

bool DaoJiShiView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    Node* go = getUINode() ? getUINode()->getChildByTag(kGoTag) : nullptr;
    // The first beat hides the sign and hidden nodes are never hit, so a touch begun during the
    // count cannot start it again.
    if (go && getIsClickNode(go, touch->getLocation())) setClickNode(go);
    return true;  // modal
}

void DaoJiShiView::onTouchEnded(Touch*, Event*) {
    if (!getClickNode()) return;
    SoundManager::getInstance()->playEffect("ert_1/321.mp3");
    addDaoJiShi();
}

void DaoJiShiView::addDaoJiShi() {
    int r = _counter;
    _counter = r - 1;
    if (r <= 1) {
        // The parent's new step may remove this view, so the reference keeps it alive until the
        // call below is done.
        RefPtr<Node> keep(this);
        if (auto* machine = dynamic_cast<StepMachine*>(getParent())) machine->handBack(Closer::Countdown);
        removeFromParent();
        return;
    }
    if (!getUINode()) return;
    for (Node* c : getUINode()->getChildren()) {
        // The next beat hangs on the matching child, so the layout needs children tagged 3, 2 and
        // 1.
        if (c->getTag() != _counter) {
            c->setVisible(false);
            continue;
        }
        c->stopAllActions();
        c->setVisible(true);
        c->setScale(2.0f);
        c->runAction(Sequence::create(ScaleTo::create(0.5f, 1.0f), DelayTime::create(0.5f),
                                      CallFunc::create([this] { addDaoJiShi(); })));
    }
}
