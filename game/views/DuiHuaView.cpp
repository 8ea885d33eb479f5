/*
 * Plays a dialogue as a chain of animations, each starting the next from its closing callback.
 * addRen() brings the keeper in, addDuiHua() grows the bubble, a tap leads to removeDuiHua(), and
 * onBubbleGone() either sends the keeper out or closes the view. A bubble's opacity doubles as its
 * state: 254 while it moves, 255 once it may be tapped. Its number is the node's tag and travels
 * down the chain to choose the parent's hand-back row.
 */
#include "views/DuiHuaView.h"

#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "views/StepMachine.h"

void DuiHuaView::loadLayout(const char* file) {
    Node* ui = ReaderManager::getActionNodeFromStudio(file, ALIGN_CENTER, SCALE_FIT, true);
    // When loading fails the UI node stays null, and the methods below check for that before they
    // use it.
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
}

void DuiHuaView::onRun() {
    if (!getUINode()) return;
    for (Node* c : getUINode()->getChildren())
        if (c->getName() == "duihua") c->setVisible(false);
}

Node* DuiHuaView::bubble(int n) {
    if (!getUINode()) return nullptr;
    Node* found = nullptr;
    for (Node* c : getUINode()->getChildren())
        if (c->getTag() == n) found = c;  // the last one in child order
    return found;
}

void DuiHuaView::addRen(int n) {
    Node* ren = getUINode() ? getUINode()->getChildByName("ren") : nullptr;
    if (!ren) {
        // A layout without a keeper goes straight to the bubble.
        addDuiHua(n);
        return;
    }
    Vec2 p = ren->getPosition();
    // The start is the resting place mirrored across x = 0: a keeper resting at 200 starts at -200
    // and slides back to 200.
    ren->setPositionX(-p.x);
    ren->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.5f, p)),
                                    CallFunc::create([this, n] { addDuiHua(n); })));
}

void DuiHuaView::addDuiHua(int n) {
    _current = n;
    SoundManager::getInstance()->playAddTool();
    Node* b = bubble(n);
    if (!b) return;
    SoundManager::getInstance()->playBabble(babble());  // the keeper talks while it grows
    b->setVisible(true);
    b->setOpacity(254);  // growing: not yet tappable
    // Read before the scale is zeroed, because it is the size to grow back to. Both axes end at
    // the x scale.
    float s = b->getScaleX();
    b->setScale(0);
    b->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, s)),
                                  CallFunc::create([b] { b->setOpacity(255); })));
}

void DuiHuaView::removeDuiHua(int n) {
    SoundManager::getInstance()->playAddTool();
    Node* b = bubble(n);
    if (!b) return;
    // No longer 255, so another tap while the bubble shrinks is ignored and the chain does not run
    // twice.
    b->setOpacity(254);
    b->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0)), CallFunc::create([this, b, n] {
                                      b->setVisible(false);
                                      onBubbleGone(n);
                                  })));
}

void DuiHuaView::removeRen(int n) {
    Node* ren = getUINode() ? getUINode()->getChildByName("ren") : nullptr;
    if (!ren) {
        // With no keeper to walk off, the closing hook still has to run, or the dialogue would
        // never hand back.
        onKeeperGone(n);
        return;
    }
    Vec2 p = ren->getPosition();
    ren->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(0.5f, Vec2(-p.x, p.y))),
                                    CallFunc::create([this, ren, n] {
                                        ren->setVisible(false);
                                        onKeeperGone(n);
                                    })));
}

bool DuiHuaView::onTouchBegan(Touch* touch, Event*) {
    // Modal: every touch is ours, even one that does nothing.
    if (!getUINode()) return true;
    for (Node* c : getUINode()->getChildren()) {
        if (c->getName() != "duihua" || c->getOpacity() != 255) continue;
        // Tapping anywhere skips only the hit test; the bubble must still have finished growing.
        // The loop stops after one bubble, so a touch dismisses no more than one.
        if (_tapAnywhere || getIsClickNode(c, touch->getLocation())) {
            removeDuiHua(c->getTag());
            break;
        }
    }
    return true;
}

void DuiHuaView::onBubbleGone(int n) { removeRen(n); }

void DuiHuaView::handBackToParent(Closer closer, int line) {
    // A parent that does not run steps is simply not told, and the dialogue still closes.
    if (auto* machine = dynamic_cast<StepMachine*>(getParent())) machine->handBack(closer, line);
}

void DuiHuaView::onKeeperGone(int n) {
    RefPtr<Node> keep(this);  // the parent's new step may remove us first
    handBackToParent(Closer::Keeper, n);
    removeFromParent();
}

void ZhanShiDuiHuaView::onRun() {
    loadLayout("6_duihua.csb");
    DuiHuaView::onRun();
}

void ZhanShiDuiHuaView::onBubbleGone(int n) {
    // Starting the stage may drop this view, so it is held until it has removed itself. A bubble
    // other than 1 closes without starting anything.
    RefPtr<Node> keep(this);
    if (n == 1)
        if (auto* stage = dynamic_cast<StageStarter*>(getParent())) stage->addStart();
    removeFromParent();
}

void SuccessDuiHuaView::onRun() {
    loadLayout("success.csb");
    DuiHuaView::onRun();
    // This has to follow the base onRun(), which hides the bubbles and would hide this one again.
    // Going past addRen() means no keeper slides in.
    addDuiHua(1);
    setTapAnywhere(true);
}

void SuccessDuiHuaView::onBubbleGone(int n) {
    RefPtr<Node> keep(this);
    // The hand-back comes before the removal because it finds the machine through getParent(),
    // which is null afterwards.
    if (n == 1) handBackToParent(Closer::Success, 1);
    removeFromParent();
}

void FailDuiHuaView::onRun() {
    loadLayout("fail.csb");
    DuiHuaView::onRun();
    // Shown after the base onRun() for the same reason as in the success panel.
    addDuiHua(1);
    setTapAnywhere(true);
}

void FailDuiHuaView::onBubbleGone(int n) {
    RefPtr<Node> keep(this);
    // The line is 1 here as well, so only the closer lets the parent's rows tell a loss from a
    // win.
    if (n == 1) handBackToParent(Closer::Fail, 1);
    removeFromParent();
}
