/*
 * Leads the panda through its meal, one step at a time. kSteps names what happens on entering a
 * step, kTaps names which node may be tapped in it and what the tap does, and draggable lists the
 * food that may be lifted. A tap usually opens a panel, and the panel hands back the step at which
 * the eating begins. The meal moves on through closed panels and dialogues, timers, finished bites
 * and releases, so a new step needs one of these to leave it.
 */
#include "halls/zhenxi/ZhenXiXiongMaoView.h"

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/zhenxi/ZhenXiCare.h"
#include "halls/zhenxi/ZhenXiXiongMaoDanGaoView.h"
#include "halls/zhenxi/ZhenXiXiongMaoMiaoCuiJiaoView.h"
#include "halls/zhenxi/ZhenXiXiongMaoQiShuiView.h"
#include "halls/zhenxi/ZhenXiXiongMaoZhuZiView.h"
#include "state/DataManager.h"
#include "views/DuiHuaView.h"
#include "views/HeadManager.h"
#include "views/StepEndView.h"

namespace {
// The intro and success steps only open a dialogue. These rows name the step that follows when it
// closes.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, XIONGMAO_STEP_ZHUZI_TAP},
    {Closer::Success, 1, XIONGMAO_STEP_BACK},
};

// Changes the direct children and leaves the group node as it is. A missing group is ignored.
void showAll(Node* group, bool visible = true) {
    if (group)
        for (Node* c : group->getChildren()) c->setVisible(visible);
}
}  // namespace

std::span<const HandBackRow> ZhenXiXiongMaoView::getHandBack() const { return kHandBack; }

// A row counts only while its step is current. onTouchBegan uses it to accept the press, and
// onTouchEnded looks it up again to run the action.
const ZhenXiXiongMaoView::Tap ZhenXiXiongMaoView::kTaps[] = {
    {XIONGMAO_STEP_ZHUZI_TAP, "zhuozi/zhuzi", &ZhenXiXiongMaoView::openZhuZi},
    {XIONGMAO_STEP_QISHUI_TAP, "zhuozi/qishui", &ZhenXiXiongMaoView::openQiShui},
    {XIONGMAO_STEP_DUZI, "xiongmao/duzi", &ZhenXiXiongMaoView::toBelly},
    {XIONGMAO_STEP_DANGAO_TAP, "zhuozi/dangao", &ZhenXiXiongMaoView::openDanGao},
    {XIONGMAO_STEP_SNACK_TAP, "zhuozi/miaocuijiao", &ZhenXiXiongMaoView::openMiaoCuiJiao},
};

// XIONGMAO_STEP_BUBBLES has no row, since its work is done by touches through popBubble.
const StepEntry<ZhenXiXiongMaoView> ZhenXiXiongMaoView::kSteps[] = {
    {XIONGMAO_STEP_INTRO, &ZhenXiXiongMaoView::addIntro},
    {XIONGMAO_STEP_ZHUZI_TAP, &ZhenXiXiongMaoView::guideZhuZi},
    {XIONGMAO_STEP_ZHUZI_EAT, &ZhenXiXiongMaoView::showZhuZi},
    {XIONGMAO_STEP_QISHUI_TAP, &ZhenXiXiongMaoView::guideQiShui},
    {XIONGMAO_STEP_DRINK, &ZhenXiXiongMaoView::fillQiShui},
    {XIONGMAO_STEP_DUZI, &ZhenXiXiongMaoView::guideDuZi},
    {XIONGMAO_STEP_BURP, &ZhenXiXiongMaoView::burp},
    {XIONGMAO_STEP_DANGAO_TAP, &ZhenXiXiongMaoView::guideDanGao},
    {XIONGMAO_STEP_DANGAO_EAT, &ZhenXiXiongMaoView::showDanGao},
    {XIONGMAO_STEP_SNACK_TAP, &ZhenXiXiongMaoView::guideMiaoCuiJiao},
    {XIONGMAO_STEP_SNACK_EAT, &ZhenXiXiongMaoView::showMiaoCuiJiao},
    {XIONGMAO_STEP_DONE, &ZhenXiXiongMaoView::addDone},
    {XIONGMAO_STEP_BACK, &ZhenXiXiongMaoView::goBack},
};

void ZhenXiXiongMaoView::enterStep(int step) { enterFromTable(this, kSteps, step); }

void ZhenXiXiongMaoView::onRun() {
    loadLayouts({.file = "4_xiongmao_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "4_xiongmao.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT});
    EffectManager::getInstance()->addZhaYan(ui("xiongmao/yanpi"));
    for (const char* hidden : {"miaocuijiao", "zhuozi/qishui/guozhi", "zhuozi/dangao/dangao", "xiongmao/qishui"})
        if (Node* n = ui(hidden)) n->setVisible(false);
    // Only the children are hidden, because "zhuozi/zhuzi" and "zhuozi/miaocuijiao" are also the
    // nodes tapped to open their panels.
    for (const char* group : {"zhuozi/zhuzi", "zhuozi/miaocuijiao", "paopao"}) showAll(ui(group), false);
    changeStepAfter(1.0f, XIONGMAO_STEP_INTRO);
}

// Nothing here changes the step. The dialogue does that through kHandBack when it closes.
void ZhenXiXiongMaoView::addIntro() {
    if (ZhenXiDuiHuaView* d = ZhenXiDuiHuaView::create()) {
        d->addRen(1);
        addChild(d);
    }
}

void ZhenXiXiongMaoView::guideZhuZi() { HeadManager::getInstance()->addClickHead(ui("zhuozi/zhuzi"), HEADPOSITION_CENTER); }
// Entered when the bamboo panel is done, so the cut pieces appear on the table only then.
void ZhenXiXiongMaoView::showZhuZi() { showAll(ui("zhuozi/zhuzi")); }
void ZhenXiXiongMaoView::guideQiShui() { HeadManager::getInstance()->addClickHead(ui("zhuozi/qishui"), HEADPOSITION_CENTER); }
void ZhenXiXiongMaoView::guideDuZi() { HeadManager::getInstance()->addClickHead(ui("xiongmao/duzi"), HEADPOSITION_CENTER); }
void ZhenXiXiongMaoView::guideDanGao() { HeadManager::getInstance()->addClickHead(ui("zhuozi/dangao"), HEADPOSITION_CENTER); }
void ZhenXiXiongMaoView::showDanGao() {
    if (Node* cake = ui("zhuozi/dangao/dangao")) cake->setVisible(true);
}
void ZhenXiXiongMaoView::guideMiaoCuiJiao() {
    HeadManager::getInstance()->addClickHead(ui("zhuozi/miaocuijiao"), HEADPOSITION_CENTER);
}
void ZhenXiXiongMaoView::showMiaoCuiJiao() { showAll(ui("zhuozi/miaocuijiao")); }

// The stored tap number picks the picture: 3 gives a file name ending in "ert_gzhi3.png". The cup
// on the table and the cup in the panda's paw get the same one, so they match.
void ZhenXiXiongMaoView::fillQiShui() {
    const std::string juice =
        "ert_4/ert_xiongmao/fangda/ert_gzhi" + std::to_string(DataManager::getInstance()->getGuoZhiNum()) + ".png";
    for (const char* path : {"zhuozi/qishui/guozhi", "xiongmao/qishui/guozhi"})
        if (auto* s = dynamic_cast<Sprite*>(ui(path))) {
            s->setTexture(juice);
            // drink fades the juice in the paw to 0, so full opacity is set here before it is
            // shown.
            s->setOpacity(255);
        }
    // Only the juice on the table shows now. The paw cup stays hidden until drink.
    if (Node* g = ui("zhuozi/qishui/guozhi")) g->setVisible(true);
}

void ZhenXiXiongMaoView::burp() {
    SoundManager::getInstance()->playEffect("ert_4/dage.mp3");
    Node* bubbles = ui("paopao");
    Node* mouth = ui("xiongmao/zui");
    if (!bubbles || !mouth) return;
    // The mouth's place inside the panda, taken as it is: "paopao" is laid
    // out on the panda's own frame.
    const Vec2 from = mouth->getPosition();
    float delay = 0.2f;
    for (Node* b : bubbles->getChildren()) {
        // The laid-out place is read before the bubble is moved to the mouth, as it is where the
        // flight ends.
        const Vec2 home = b->getPosition();
        b->setVisible(true);
        b->setPosition(from);
        b->setScale(0);
        b->runAction(Sequence::create(DelayTime::create(delay),
                                      Spawn::create(MoveTo::create(1.0f, home), ScaleTo::create(1.0f, 1.0f))));
        // The bubbles leave one after another, at 0.2, 0.5, 0.8 seconds and so on.
        delay += 0.3f;
    }
    // With five bubbles the last one starts at 1.4 seconds and lands at 2.4, and the step changes
    // at 2.7. Bubbles can't be popped before that, since onTouchBegan asks for the new step.
    changeStepAfter(1.2f + 0.3f * static_cast<float>(bubbles->getChildrenCount()), XIONGMAO_STEP_BUBBLES);
}

void ZhenXiXiongMaoView::addDone() {
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
    SoundManager::getInstance()->playEffect("ert_4/xiongmaoshengli.mp3");
}

void ZhenXiXiongMaoView::goBack() { zhenxi::backToHall(this); }

void ZhenXiXiongMaoView::openZhuZi() {
    // The step changes before the panel is added, so the tap row that led here no longer matches.
    changeStep(ZHUZI_STEP_KNIFE);  // the panda waits while the panel is up
    // This panel is added directly and removes itself when done. The other three scale in and
    // leave through closePanel.
    if (Node* panel = ZhenXiXiongMaoZhuZiView::create()) addChild(panel);
}
void ZhenXiXiongMaoView::openQiShui() {
    changeStep(QISHUI_STEP_CUP);
    addSUINode(ZhenXiXiongMaoQiShuiView::create(), ADD_UI_TYPE_SCALE);
}
void ZhenXiXiongMaoView::openDanGao() {
    changeStep(DANGAO_STEP_DECORATE);
    addSUINode(ZhenXiXiongMaoDanGaoView::create(), ADD_UI_TYPE_SCALE);
}
void ZhenXiXiongMaoView::openMiaoCuiJiao() {
    changeStep(SNACK_STEP_BOWL);
    addSUINode(ZhenXiXiongMaoMiaoCuiJiaoView::create(), ADD_UI_TYPE_SCALE);
}
void ZhenXiXiongMaoView::toBelly() { changeStep(XIONGMAO_STEP_BURP); }

// The callback holds the panda and its own copy of the step, and nothing of the panel, which is
// gone by then.
void ZhenXiXiongMaoView::closePanel(Node* panel, int next) {
    removeSUINode(panel, ADD_UI_TYPE_SCALE, [this, next] { changeStep(next); });
}

// The list is built anew for each touch from the current step. A step without food gives an empty
// list, and the touch is then refused.
std::vector<Node*> ZhenXiXiongMaoView::draggable() {
    std::vector<Node*> out;
    auto addChildren = [&out](Node* group) {
        if (group)
            for (Node* c : group->getChildren()) out.push_back(c);
    };
    switch (getStep()) {
        case XIONGMAO_STEP_ZHUZI_EAT: addChildren(ui("zhuozi/zhuzi")); break;
        case XIONGMAO_STEP_DRINK:
            if (Node* cup = ui("zhuozi/qishui")) out.push_back(cup);
            break;
        case XIONGMAO_STEP_DANGAO_EAT:
            if (Node* cake = ui("zhuozi/dangao/dangao")) out.push_back(cake);
            break;
        case XIONGMAO_STEP_SNACK_EAT:
            addChildren(ui("zhuozi/miaocuijiao"));
            addChildren(ui("miaocuijiao"));
            break;
        default: break;
    }
    return out;
}

bool ZhenXiXiongMaoView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    const Vec2 at = touch->getLocation();
    // Bubbles pop on the press and are never dragged, so this comes before taps and food.
    if (getStep() == XIONGMAO_STEP_BUBBLES) return popBubble(at);
    for (const Tap& t : kTaps) {
        if (t.step != getStep() || !getIsClickNode(ui(t.node), at)) continue;
        // The hand goes on the press, but the action waits for the release.
        HeadManager::getInstance()->removeClickHead();
        setClickNode(ui(t.node));
        return true;
    }
    if (getDropNode()) return false;  // one food at a time
    for (Node* piece : draggable()) {
        if (!getIsClickNode(piece, at)) continue;
        setDropNode(piece);
        onDropBegin(touch, {.scale = 1.2f});
        return true;
    }
    return false;
}

// One touch pops at most one bubble, the first one found under the finger.
bool ZhenXiXiongMaoView::popBubble(const Vec2& at) {
    Node* bubbles = ui("paopao");
    if (!bubbles) return false;
    for (Node* b : bubbles->getChildren()) {
        if (!getIsClickNode(b, at)) continue;
        b->setVisible(false);
        SoundManager::getInstance()->playEffect("ert_4/paopaopo.mp3");
        ParManager::getInstance()->addParticle("ert_4/particle_ppao.plist", b);
        // Visibility is the count of what is left: with three bubbles, the third pop finds none
        // visible and moves on to the cake.
        bool left = false;
        for (Node* other : bubbles->getChildren()) left = left || other->isVisible();
        if (!left) changeStep(XIONGMAO_STEP_DANGAO_TAP);
        return true;
    }
    return false;
}

void ZhenXiXiongMaoView::onTouchMoved(Touch* touch, Event*) {
    Sprite* ghost = getDropingView();
    Node* piece = getDropNode();
    if (!piece || !ghost) return;
    // The ghost is hidden once the food is taken, so one drag feeds the panda once even if the
    // finger stays on the face.
    if (ghost->isVisible() && getIsClickNode(ui("xiongmao/face"), getWorkingPoint(touch, kMouthPoint))) {
        if (getStep() == XIONGMAO_STEP_DRINK) drink(ghost);
        else eat(piece, ghost);
    }
    onDropMove(touch);
}

// Takes the food off the table and plays the bite as a small copy in the mouth. A bamboo piece
// refused because the face is busy keeps its ghost visible, so later moves over the face try
// again.
void ZhenXiXiongMaoView::eat(Node* piece, Sprite* ghost) {
    Node* face = ui("xiongmao/face");
    const bool bamboo = getStep() == XIONGMAO_STEP_ZHUZI_EAT;
    // One bamboo piece at a time: the face is busy while it chews.
    if (bamboo && !isActive(face)) return;
    if (bamboo) setNodeState(face, NODE_CHOSEN);
    ghost->setVisible(false);
    setNodeState(piece, NODE_GONE);
    SoundManager::getInstance()->playEffect(bamboo ? "ert_4/chizhuzi.mp3" : "ert_4/chimiaosuijiao.mp3");
    addZuiAction();
    Node* mouth = ui("xiongmao/zui");
    if (!mouth) return;
    // The bite needs a sprite of its own, since the ghost belongs to the drag and may go before
    // the second of chewing is over. Without a frame an empty sprite runs the same timing.
    Sprite* bite = ghost->getSpriteFrame() ? Sprite::createWithSpriteFrame(ghost->getSpriteFrame()) : Sprite::create();
    bite->setScale(piece->getScaleX());
    // A child's position counts from the lower left corner of its parent, so half the size is the
    // middle: a mouth of 80 by 40 gives (40, 20).
    bite->setPosition(mouth->getContentSize().width / 2, mouth->getContentSize().height / 2);
    mouth->addChild(bite);
    // The step is kept from the start of the bite. Releasing the last bamboo piece may move the
    // meal on while it is still being chewed, and the face must be freed all the same.
    const int step = getStep();
    // Two half turns of 0.5 seconds match the 1 second shrink. The callback comes after both and
    // before the bite removes itself.
    bite->runAction(Sequence::create(
        Spawn::create(Sequence::create(RotateTo::create(0.5f, 180), RotateTo::create(0.5f, 360)),
                      ScaleTo::create(1.0f, 0)),
        CallFunc::create([this, face, step] {
            if (step == XIONGMAO_STEP_ZHUZI_EAT) setNodeState(face, NODE_ACTIVE);
            // The cake is a single piece, so its bite ends the course here and not in
            // onTouchEnded.
            if (step == XIONGMAO_STEP_DANGAO_EAT) changeStep(XIONGMAO_STEP_SNACK_TAP);
        }),
        RemoveSelf::create()));
}

// Swaps the table cup for the one in the paw, whose juice fades over the same 2 seconds as the
// timer below.
void ZhenXiXiongMaoView::drink(Sprite* ghost) {
    ghost->setVisible(false);
    Node* cup = ui("zhuozi/qishui");
    Node* pawCup = ui("xiongmao/qishui");
    setNodeState(cup, NODE_GONE);
    SoundManager::getInstance()->playEffect("ert_5/heqishui.mp3");
    if (pawCup) {
        pawCup->setVisible(true);
        if (Node* juice = pawCup->getChildByName("guozhi")) juice->runAction(FadeTo::create(2.0f, 0));
    }
    after(2.0f, [this, cup, pawCup] {
        // The cup returns to the table empty, because its juice is hidden in the next line.
        setNodeState(cup, NODE_ACTIVE);
        if (Node* juice = ui("zhuozi/qishui/guozhi")) juice->setVisible(false);
        if (pawCup) pawCup->setVisible(false);
        changeStep(XIONGMAO_STEP_DUZI);
    });
}

void ZhenXiXiongMaoView::onTouchEnded(Touch* touch, Event*) {
    if (Node* tapped = getClickNode()) {
        // Cleared before the action runs, as the action may change the step or open a panel.
        setClickNode(nullptr);
        for (const Tap& t : kTaps)
            if (t.step == getStep() && ui(t.node) == tapped) {
                (this->*t.onTap)();
                break;
            }
        return;
    }
    if (!getDropNode()) return;
    // A course is done on the release after its last piece has gone.
    if (getStep() == XIONGMAO_STEP_ZHUZI_EAT && noneActive(ui("zhuozi/zhuzi"))) changeStep(XIONGMAO_STEP_QISHUI_TAP);
    else if (getStep() == XIONGMAO_STEP_SNACK_EAT && noneActive(ui("zhuozi/miaocuijiao"))) changeStep(XIONGMAO_STEP_DONE);
    onDropEnd(touch);
}

// The mouth blinks twice in 4 x 0.2 = 0.8 seconds and ends shown. The happy dance follows at 1
// second, when the bite is also over.
void ZhenXiXiongMaoView::addZuiAction() {
    if (Node* mouth = ui("xiongmao/zui"))
        mouth->runAction(Repeat::create(
            Sequence::create(DelayTime::create(0.2f), Hide::create(), DelayTime::create(0.2f), Show::create()), 2));
    after(1.0f, [this] { addKaiXingAction(); });
}

void ZhenXiXiongMaoView::addKaiXingAction() {
    Node* panda = ui("xiongmao");
    Node* uiNode = getUINode();
    // Both nodes are checked before the panda is hidden, so it can't vanish without a timer to
    // bring it back.
    if (!panda || !uiNode) return;
    // One dance at a time: a new one takes over from the last.
    if (_happy) _happy->removeFromParent();
    Node* dance = ReaderManager::getActionNodeFromStudio(kHappyAnimation, ALIGN_NONE, SCALE_NONE, false);
    _happy = dance;
    panda->setVisible(false);
    // The order -1 draws the dance behind the UI node's children at 0 and above.
    if (dance) uiNode->addChild(dance, -1);
    after(2.4f, [this, panda, dance] {
        // A timer from a replaced dance must do nothing. If a second dance starts 1 second after
        // the first, the first timer fires at 2.4 seconds and finds another dance in _happy, and
        // the second brings the panda back at 3.4. The old pointer is only compared here, not
        // used.
        if (_happy != dance) return;
        panda->setVisible(true);
        if (dance) dance->removeFromParent();
        _happy = nullptr;
    });
}
