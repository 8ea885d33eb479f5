/*
 * Plays the timed insect hunt as a chain of steps: greeting, countdown, play, then won or time up.
 * Land and insects scroll together while a repeated check lets the insects of groups that have
 * reached the tail flee, unless the group's colour matches the chameleon's; a tap sends out the
 * tongue and counts a catch. Colours are compared by tag, and an insect's state is its opacity.
 * The game clock and the check run as actions on layout nodes, so stopping a node's actions stops
 * them too.
 */
#include "halls/zhenxi/ZhenXiBianSeLongView.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "fx/EffectManager.h"
#include "fx/ParManager.h"
#include "fx/SoundManager.h"
#include "halls/zhenxi/ZhenXiBianSeLongToolView.h"
#include "halls/zhenxi/ZhenXiCare.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

namespace {
// After the greeting and after a lost game the countdown comes; the
// countdown starts the game; the well-done panel leads back to the hall.
constexpr HandBackRow kHandBack[] = {
    {Closer::Keeper, 3, BIANSELONG_STEP_COUNTDOWN},
    {Closer::Countdown, 1, BIANSELONG_STEP_PLAY},
    {Closer::Fail, 1, BIANSELONG_STEP_COUNTDOWN},
    {Closer::Success, 1, BIANSELONG_STEP_BACK},
};

// startGame() puts at most one insect in a place; null when the place is empty.
Node* insectOf(Node* place) { return place->getChildren().empty() ? nullptr : place->getChildren().front(); }

Vec2 worldOf(Node* n) { return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition(); }

void retexture(Node* n, const std::string& picture) {
    if (auto* s = dynamic_cast<Sprite*>(n)) s->setTexture(picture);
}
}  // namespace

std::span<const HandBackRow> ZhenXiBianSeLongView::getHandBack() const { return kHandBack; }

const StepEntry<ZhenXiBianSeLongView> ZhenXiBianSeLongView::kSteps[] = {
    {BIANSELONG_STEP_INTRO, &ZhenXiBianSeLongView::addIntro},
    {BIANSELONG_STEP_COUNTDOWN, &ZhenXiBianSeLongView::addCountdown},
    {BIANSELONG_STEP_PLAY, &ZhenXiBianSeLongView::startGame},
    {BIANSELONG_STEP_WON, &ZhenXiBianSeLongView::addWon},
    {BIANSELONG_STEP_TIME_UP, &ZhenXiBianSeLongView::addTimeUp},
    {BIANSELONG_STEP_BACK, &ZhenXiBianSeLongView::goBack},
};

void ZhenXiBianSeLongView::enterStep(int step) { enterFromTable(this, kSteps, step); }

void ZhenXiBianSeLongView::onRun() {
    loadLayouts({.file = "4_bianselong_bj.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL},
                {.file = "4_bianselong.csb", .align = ALIGN_BOTTOM_CENTER, .scale = SCALE_FIT});
    if ((_tray = ZhenXiBianSeLongToolView::create())) addChild(_tray);
    EffectManager::getInstance()->addZhaYan(ui("bianselong/shenti/tou/yanpi"));
    changeStepAfter(1.0f, BIANSELONG_STEP_INTRO);
}

int ZhenXiBianSeLongView::getColour() { return chameleon() ? chameleon()->getTag() : 0; }

void ZhenXiBianSeLongView::addIntro() {
    if (ZhenXiDuiHuaView* d = ZhenXiDuiHuaView::create()) {
        d->addRen(3);
        addChild(d);
    }
}

void ZhenXiBianSeLongView::addCountdown() {
    if (getUINode()) getUINode()->stopAllActions();
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString("0");
    for (Node* n : {bg("bj"), bg("chongzi")})
        if (n) {
            // Stopped first, as a scroll still running would move the node away again after
            // setPosition().
            n->stopAllActions();
            n->setPosition(0, 0);
        }
    if (Node* countdown = DaoJiShiView::create()) addChild(countdown);
}

void ZhenXiBianSeLongView::startGame() {
    if (Node* groups = bg("chongzi"))
        for (Node* group : groups->getChildren())
            for (Node* place : group->getChildren()) {
                // Insects of the game before, caught or fled, are cleared out first, which keeps
                // insectOf() on the new one.
                place->removeAllChildren();
                const char* file = kInsects[lrand48() % 3];
                if (Node* insect = ReaderManager::getActionNodeFromStudio(file, ALIGN_NONE, SCALE_NONE, true))
                    place->addChild(insect);
            }
    if (Node* uiNode = getUINode())
        if (Action* idle = ReaderManager::getActionFromStudio("4_bianselong.csb", true)) uiNode->runAction(idle);
    if (chameleon()) chameleon()->setTag(1);
    // Has to come before changeChong(), which shows this number and declares a win once it reaches
    // kToWin.
    _catches = 0;
    changeChong();
    addChongZi();
    // Same distance and time for both, so the insects keep their places on the land.
    for (Node* n : {bg("bj"), bg("chongzi")})
        if (n) n->runAction(MoveTo::create(kGameSeconds, Vec2(kScroll, 0)));
    // The game clock. It runs on kuang, where addWon() stops it, so a won game is not also lost on
    // time.
    if (Node* frame = ui("kuang"))
        frame->runAction(Sequence::create(DelayTime::create(kGameSeconds),
                                          CallFunc::create([this] { changeStep(BIANSELONG_STEP_TIME_UP); })));
}

void ZhenXiBianSeLongView::addWon() {
    // Stops the clock on kuang, the flee check on bj, the scroll and the idle movement.
    for (Node* n : {ui("kuang"), bg("bj"), bg("chongzi"), getUINode()})
        if (n) n->stopAllActions();
    if (Node* d = SuccessDuiHuaView::create()) addChild(d);
    if (Node* stars = StepEndView::create()) addChild(stars);
    SoundManager::getInstance()->playEffect("ert_1/shengli.mp3");
}

void ZhenXiBianSeLongView::addTimeUp() {
    if (Node* d = FailDuiHuaView::create()) addChild(d);
}

void ZhenXiBianSeLongView::goBack() { zhenxi::backToHall(this); }

void ZhenXiBianSeLongView::addChongZi() {
    // Ends the chain: after the play step the check neither acts nor plans itself again.
    if (getStep() != BIANSELONG_STEP_PLAY) return;
    Node* groups = bg("chongzi");
    Node* tail = ui("bianselong/weiba");
    if (groups && tail && chameleon()) {
        const float tailX = worldOf(tail).x;
        const Size win = Director::getInstance()->getWinSize();
        const Vec2 away(win.width / 2, win.height);
        for (Node* group : groups->getChildren()) {
            // World x lets nodes from two layouts be compared. With the tail at 200, a group at
            // 150 tagged 2 flees from a chameleon tagged 1; one at 250 is left for a later check,
            // and one tagged 1 stays.
            if (tailX < worldOf(group).x || group->getTag() == chameleon()->getTag()) continue;
            for (Node* place : group->getChildren()) {
                Node* insect = insectOf(place);
                if (!insect || insect->getOpacity() != NODE_ACTIVE) continue;
                setNodeState(insect, NODE_CHOSEN);  // fleeing: no longer caught
                // The target is turned into the place's coordinates, as the insect is its child.
                insect->runAction(Spawn::create(MoveTo::create(0.5f, place->convertToNodeSpace(away)),
                                                FadeTo::create(0.5f, 0)));
            }
        }
    }
    // Outside the test above, so the check goes on even when one of its nodes was missing.
    if (Node* land = bg("bj"))
        land->runAction(Sequence::create(DelayTime::create(kCheckSeconds), CallFunc::create([this] { addChongZi(); })));
}

bool ZhenXiBianSeLongView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    if (getStep() != BIANSELONG_STEP_PLAY) return false;
    Node* groups = bg("chongzi");
    if (!groups) return false;
    for (Node* group : groups->getChildren())
        for (Node* place : group->getChildren()) {
            Node* insect = insectOf(place);
            if (!insect || insect->getOpacity() != NODE_ACTIVE) continue;
            if (!getIsClickNode(insect->getChildByName("chongzi"), touch->getLocation())) continue;
            // Claimed at the first touch, so until the release the insect neither flees nor can be
            // picked again.
            setNodeState(insect, NODE_CHOSEN);
            setClickNode(place);
            return true;
        }
    return false;
}

// Where the finger lifts does not matter: the insect was chosen when the touch began.
void ZhenXiBianSeLongView::onTouchEnded(Touch*, Event*) {
    Node* place = getClickNode();
    setClickNode(nullptr);
    if (place) catchAt(place);
}

void ZhenXiBianSeLongView::catchAt(Node* place) {
    SoundManager::getInstance()->playEffect("ert_4/chichongzi.mp3");
    Node* insect = insectOf(place);
    Node* base = ui("bianselong/shenti/tou/shetou");
    if (insect && base && base->getParent()) {
        const Vec2 p = base->getParent()->convertToNodeSpace(worldOf(insect));
        const Vec2 d = p - base->getPosition();
        const float angle = std::atan2(d.y, d.x) * 180.0f / static_cast<float>(M_PI);
        if (Sprite* tongue = Sprite::create(kTongue)) {
            // Fixed at its left end, so scaling x up from 0 stretches it out from the base.
            tongue->setAnchorPoint(Vec2(0, 0.5f));
            tongue->setScale(0, 1);
            // atan2 counts counter-clockwise and setRotation() clockwise, hence the minus: d =
            // (100, 100) gives 45 degrees and a rotation of -45.
            tongue->setRotation(-angle);
            base->addChild(tongue);
            // Not a length in units but the x scale: d = (300, 400) is 500 long, so a picture 250
            // wide needs a scale of 2.
            const float length = std::sqrt(d.x * d.x + d.y * d.y) / tongue->getContentSize().width;
            tongue->runAction(Sequence::create(ScaleTo::create(0.2f, length, 1), RemoveSelf::create()));
        }
        // Waits the 0.2 seconds the tongue needs to reach it, then goes to the tongue's base in
        // another 0.2.
        insect->runAction(Sequence::create(DelayTime::create(0.2f),
                                           MoveTo::create(0.2f, place->convertToNodeSpace(worldOf(base))),
                                           Hide::create()));
    }
    ++_catches;
    changeChong();
}

void ZhenXiBianSeLongView::changeChong() {
    if (auto* label = dynamic_cast<Label*>(ui("kuang/label"))) label->setString(std::to_string(_catches));
    if (_catches >= kToWin) changeStep(BIANSELONG_STEP_WON);
}

void ZhenXiBianSeLongView::changeColour(int n) {
    Node* c = chameleon();
    if (!c) return;
    // The next flee check compares the groups with this tag, so it is the tag that makes the
    // colour count, not the pictures.
    c->setTag(n);
    // The number picks the picture files: 3 gives ert_tou3.png for tou.
    const std::string N = std::to_string(n);
    retexture(ui("bianselong/houjiao2"), "bsl/ert_houjiao" + N + "_2.png");
    retexture(ui("bianselong/qianjiao2"), "bsl/ert_houjiao" + N + "_2.png");
    retexture(ui("bianselong/shenti"), "dongwu/ert_bianselong/ert_st" + N + ".png");
    ParManager::getInstance()->addParticle("ert_4/particle_bianse.plist", ui("bianselong/shenti"));
    retexture(ui("bianselong/shenti/qianjiao1"), "bsl/ert_qianjiao" + N + "_1.png");
    retexture(ui("bianselong/shenti/qianjiao1/qianjiao"), "bsl/ert_qianjiao" + N + "_2.png");
    retexture(ui("bianselong/shenti/houjiao1"), "bsl/ert_qianjiao" + N + "_3.png");
    retexture(ui("bianselong/shenti/houjiao1/houjiao"), "bsl/ert_qianjiao" + N + "_4.png");
    retexture(ui("bianselong/shenti/tou"), "dongwu/ert_bianselong/ert_tou" + N + ".png");
    retexture(ui("bianselong/shenti/tou/yanpi"), "dongwu/ert_bianselong/ert_biyan" + N + ".png");
}
