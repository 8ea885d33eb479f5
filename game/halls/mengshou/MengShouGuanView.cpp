/*
 * Leads the lion and the tiger through their care as one chain of steps. A tap brings one animal
 * to the middle and sends the other off, the keeper talks, a tray of tools appears, and the
 * well-done panel brings both back. The hall passes each step on to both trays. Some steps follow
 * on a timer set here, others come from closed panels through kHandBack, and the trays and mouth
 * views are shown and cleared along the way.
 */
#include "halls/mengshou/MengShouGuanView.h"

#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "halls/mengshou/MengShouLaoHuToolView.h"
#include "halls/mengshou/MengShouLaoHuYaView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "halls/mengshou/MengShouShiZiToolView.h"
#include "views/DuiHuaView.h"
#include "views/Stage.h"
#include "views/StepEndView.h"

namespace {
// The keeper's lion line leads to the scissors, the tiger line to the
// mouth; the well-done panel puts both animals back.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 1, MENGSHOU_STEP_JIANDAO},
    {Closer::Keeper, 2, MENGSHOU_STEP_ZUI},
    {Closer::Success, 1, MENGSHOU_STEP_FUWEI},
};
constexpr const char* kFlies = "ert_3/cangying.mp3";
constexpr const char* kChooser = "laohu_ya_view";
}  // namespace

std::span<const HandBackRow> MengShouGuanView::getHandBack() const { return kHandBack; }

// Both animals share onChosen, and both tooth steps share onYa; those entries read getStep() to
// know which one they serve.
const StepEntry<MengShouGuanView> MengShouGuanView::kSteps[] = {
    {MENGSHOU_STEP_CHOOSE, &MengShouGuanView::onChoose},
    {MENGSHOU_STEP_LAOHU, &MengShouGuanView::onChosen},
    {MENGSHOU_STEP_SHIZI, &MengShouGuanView::onChosen},
    {MENGSHOU_STEP_FUWEI, &MengShouGuanView::addFuWei},
    {MENGSHOU_STEP_SHIZI_TALK, &MengShouGuanView::onShiZiTalk},
    {MENGSHOU_STEP_JIANDAO, &MengShouGuanView::onShiZiTools},
    {MENGSHOU_STEP_CHUIFENGJI, &MengShouGuanView::onBugsGone},
    {MENGSHOU_STEP_SHIZI_DONE, &MengShouGuanView::onDone},
    {MENGSHOU_STEP_LAOHU_TALK, &MengShouGuanView::onLaoHuTalk},
    {MENGSHOU_STEP_ZUI, &MengShouGuanView::onZui},
    {MENGSHOU_STEP_KOUQI, &MengShouGuanView::onLaoHuTools},
    {MENGSHOU_STEP_YA_1, &MengShouGuanView::onYa},
    {MENGSHOU_STEP_YA_2, &MengShouGuanView::onYa},
    {MENGSHOU_STEP_LAOHU_DONE, &MengShouGuanView::onLaoHuDone},
};

// Every step reaches both trays after the hall's own entry; each tray
// picks out its own.
void MengShouGuanView::enterStep(int step) {
    // The hall's entry runs first, so a tray is already shown or hidden when it gets the step.
    enterFromTable(this, kSteps, step);
    if (_shiZiTool) _shiZiTool->changeStep(step);
    if (_laoHuTool) _laoHuTool->changeStep(step);
}

// The trays are made before the first changeStep, so they receive that step as well. Bubbles,
// water and loose hair start hidden, as do the tiger's "yanjing" eyes, which onLaoHuDone shows.
void MengShouGuanView::onRun() {
    loadLayouts({.file = "3_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "3.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .timeline = true, .loop = true});
    if ((_shiZiTool = MengShouShiZiToolView::create())) {
        addChild(_shiZiTool, kTrayZ);
        _shiZiTool->setVisible(false);
    }
    if ((_laoHuTool = MengShouLaoHuToolView::create())) {
        addChild(_laoHuTool, kTrayZ);
        _laoHuTool->setVisible(false);
    }
    EffectManager::getInstance()->addZhaYan(ui("shizi/yanpi"));
    for (const char* group : {"shizi/paopao", "shizi/shui", "shizi/luanfa"})
        if (Node* g = ui(group))
            for (Node* c : g->getChildren()) setNodeState(c, NODE_HIDDEN);
    if (Node* eyes = ui("laohu/yanjing")) eyes->setVisible(false);
    changeStep(MENGSHOU_STEP_CHOOSE);
}

// An animal is hit through its parts, not its own box. It is marked as chosen on the touch itself,
// and nothing in this class makes it active again, so it can't be picked a second time.
bool MengShouGuanView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getStep() != MENGSHOU_STEP_CHOOSE) return false;
    for (const char* name : {"shizi", "laohu"}) {
        Node* animal = ui(name);
        if (!animal || nodeState(animal) != NODE_ACTIVE) continue;
        for (Node* part : animal->getChildren()) {
            if (!getIsClickNode(part, touch->getLocation())) continue;
            setNodeState(animal, NODE_CHOSEN);
            setClickNode(animal);
            return true;
        }
    }
    return false;
}

// The node is read before it is cleared, and its name alone picks the step.
void MengShouGuanView::onTouchEnded(Touch*, Event*) {
    Node* chosen = getClickNode();
    setClickNode(nullptr);
    if (!chosen) return;
    changeStep(chosen->getName() == "shizi" ? MENGSHOU_STEP_SHIZI : MENGSHOU_STEP_LAOHU);
}

void MengShouGuanView::onChoose() { stage::showNext(true); }

void MengShouGuanView::onChosen() {
    stage::showNext(false);
    addJuZhong();
}

// With the lion chosen, the tiger leaves to the right at x 1300; with the tiger chosen, the lion
// leaves to the left at x -300. The one leaving is hidden at the end, so addFuWei has to show it
// again.
void MengShouGuanView::addJuZhong() {
    const bool lion = getStep() == MENGSHOU_STEP_SHIZI;
    Node* near = ui(lion ? "shizi" : "laohu");
    Node* away = ui(lion ? "laohu" : "shizi");
    const int next = lion ? MENGSHOU_STEP_SHIZI_TALK : MENGSHOU_STEP_LAOHU_TALK;
    if (near) {
        near->runAction(Spawn::create(ScaleTo::create(0.5f, lion ? kShiZiNear : kLaoHuNear),
                                      EaseBackOut::create(MoveTo::create(0.5f, Vec2(kMiddleX, near->getPositionY())))));
    }
    // The talk waits for the half-second move to end.
    changeStepAfter(0.5f, next);
    if (away) {
        const float x = lion ? 1300 : -300;
        away->runAction(Sequence::create(EaseBackIn::create(MoveTo::create(0.5f, Vec2(x, away->getPositionY()))),
                                         Hide::create()));
    }
}

// Both animals are shown and moved, whichever was chosen, because one is hidden off screen and the
// other stands enlarged in the middle. Touches are refused until the moves end, since onTouchBegan
// takes them only in the choosing step.
void MengShouGuanView::addFuWei() {
    if (Node* lion = ui("shizi")) {
        lion->setVisible(true);
        lion->runAction(Spawn::create(EaseBackOut::create(MoveTo::create(0.5f, Vec2(kShiZiX, lion->getPositionY()))),
                                      ScaleTo::create(0.5f, kShiZiScale)));
    }
    if (Node* tiger = ui("laohu")) {
        tiger->setVisible(true);
        tiger->runAction(Spawn::create(EaseBackOut::create(MoveTo::create(0.5f, Vec2(kLaoHuX, tiger->getPositionY()))),
                                       ScaleTo::create(0.5f, kLaoHuScale)));
    }
    changeStepAfter(0.5f, MENGSHOU_STEP_CHOOSE);
}

// Starts the loop that onBugsGone stops; both must use the same sound name. The 1 given to the
// keeper matches the Keeper row in kHandBack that leads to the scissors.
void MengShouGuanView::onShiZiTalk() {
    SoundManager::getInstance()->playLoopEffect(kFlies);
    if (MengShouDuiHuaView* d = MengShouDuiHuaView::create()) {
        d->addRen(1);
        addChild(d, kTalkZ);
    }
}

void MengShouGuanView::onShiZiTools() {
    if (_shiZiTool) _shiZiTool->setVisible(true);
}

// The bugs are gone once the close-up has been cleared, well before the
// lion is done: the buzzing stops with them.
void MengShouGuanView::onBugsGone() {
    SoundManager::getInstance()->stopLoopEffect(kFlies);
    if (Node* bugs = ui("shizi/chongzi")) bugs->setVisible(false);
}

// Closing the well-done panel leads to MENGSHOU_STEP_FUWEI through kHandBack.
void MengShouGuanView::onDone() {
    if (_shiZiTool) _shiZiTool->setVisible(false);
    if (Node* d = SuccessDuiHuaView::create()) addChild(d, kTalkZ);
    if (Node* stars = StepEndView::create()) addChild(stars, kTalkZ);
}

void MengShouGuanView::onLaoHuTalk() {
    if (MengShouDuiHuaView* d = MengShouDuiHuaView::create()) {
        d->addRen(2);
        addChild(d, kTalkZ);
    }
}

void MengShouGuanView::onZui() {
    if ((_zuiView = MengShouLaoHuZuiView::create())) {
        addSUINode(_zuiView, ADD_UI_TYPE_SCALE);
        // One below the tray, so the tools stay in front of the mouth.
        _zuiView->setLocalZOrder(kTrayZ - 1);
    }
    changeStepAfter(1.0f, MENGSHOU_STEP_KOUQI);
}

void MengShouGuanView::onLaoHuTools() {
    if (_laoHuTool) _laoHuTool->setVisible(true);
}

// Each tooth step adds a chooser of its own, showing tool1 in the first and tool2 in the second.
// Both get the same name, by which onLaoHuDone finds them again.
void MengShouGuanView::onYa() {
    MengShouLaoHuYaView* chooser = MengShouLaoHuYaView::create();
    if (!chooser) return;
    chooser->setName(kChooser);
    addChild(chooser, kPanelZ);
    const bool first = getStep() == MENGSHOU_STEP_YA_1;
    if (Node* t = childAt(chooser->getUINode(), "tool/tool1")) t->setVisible(first);
    if (Node* t = childAt(chooser->getUINode(), "tool/tool2")) t->setVisible(!first);
}

// Swaps the tiger's eye pictures and hides "bao", then clears all that the tiger's care put over
// the hall before the panel comes up.
void MengShouGuanView::onLaoHuDone() {
    if (Node* n = ui("laohu/yanjing_huai")) n->setVisible(false);
    if (Node* n = ui("laohu/yanjing")) n->setVisible(true);
    if (Node* n = ui("laohu/bao")) n->setVisible(false);
    // Both choosers go: the first only slid out of sight.
    while (Node* chooser = getChildByName(kChooser)) chooser->removeFromParent();
    if (_laoHuTool) _laoHuTool->setVisible(false);
    if (_zuiView) removeSUINode(_zuiView, ADD_UI_TYPE_SCALE, nullptr);
    // The pointer is dropped with the view, so nothing here reaches for it after its removal.
    _zuiView = nullptr;
    if (Node* d = SuccessDuiHuaView::create()) addChild(d, kTalkZ);
    if (Node* stars = StepEndView::create()) addChild(stars, kTalkZ);
}
