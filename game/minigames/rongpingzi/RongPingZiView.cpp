/*
 * Runs the rounds of the bottle game on top of the physics in RongPingZiWorldView. onRun resets
 * the shared RongPingZiData and builds the scene; after that a touch launches the bottle, and the
 * physics side answers with onGameSuccess or onGameOver. A success adds a point and scrolls in the
 * next plank through onMoveQiao, while an end goes through the step change to addGameOver. The
 * flags in RongPingZiData guard the order: IsStart bars a second flick, IsPause holds the world
 * still and IsEnd closes the round.
 */
#include "minigames/rongpingzi/RongPingZiView.h"

#include <cstdlib>
#include <numbers>

#include "fx/SoundManager.h"
#include "minigames/PauseButton.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/QiaoView.h"
#include "minigames/rongpingzi/RongPingZiData.h"
#include "minigames/rongpingzi/RongPingZiPanels.h"

const StepEntry<RongPingZiView> RongPingZiView::kSteps[] = {
    {MINIGAME_STEP_OVER, &RongPingZiView::addGameOver},
};

void RongPingZiView::enterStep(int step) { enterFromTable(this, kSteps, step); }

RongPingZiView::~RongPingZiView() {
    // The planks die with the game; the list must not outlive them.
    std::vector<QiaoView*>& planks = RongPingZiData::getInstance()->planks();
    // Only this game's planks are taken out, since a newer game may already have put its own into
    // the shared list.
    std::erase_if(planks, [this](QiaoView* p) { return p->getParent() == this; });
    // The bodies carry views that are going too.
    if (_world) _world->SetContactListener(nullptr);
}

void RongPingZiView::onRun() {
    RongPingZiData* data = RongPingZiData::getInstance();
    data->setScore(0);
    data->planks().clear();
    data->setIsPause(false);
    data->setIsEnd(false);
    data->setIsFall(false);
    data->setIsStart(false);
    data->setUiStyle(static_cast<int>(lrand48() % 4) + 1);

    loadLayouts({.file = "minigame/rongpingzi/rongpingzi_bg.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL,
                 .portrait = true},
                {.file = "minigame/rongpingzi/rongpingzi.csb", .align = ALIGN_TOP_CENTER, .scale = SCALE_FIT_WIDTH,
                 .portrait = true});
    // The background's children are told apart by tag, and only the one whose tag equals the theme
    // number stays visible.
    if (Node* themes = getUIBgNode())
        for (Node* t : themes->getChildren()) t->setVisible(t->getTag() == data->getUiStyle());
    if (getUINode()) getUINode()->setLocalZOrder(3);
    onChangeScore();
    addPauseButton(this, "minigame/rongpingzi/A2.png", 4, [this] { onPause(); });
    changeStep(MINIGAME_STEP_PLAY);
    // The order matters: bodies need the world, and the bottle is stood on the last plank in the
    // list, so it must be placed before onMoveQiao adds the second one.
    addWorld();
    addQiao(true);
    addPingZi();
    onMoveQiao();
}

void RongPingZiView::addQiao(bool withBody) {
    QiaoView* plank = QiaoView::create();
    addChild(plank, 1);
    const Size win = Director::getInstance()->getWinSize();
    const float half = plank->getContentSize().height * 0.5f * plank->getScaleY();
    // The new plank has already listed itself, so a size below 2 means it is the first. That one
    // rests its lower edge on the middle of the screen; later ones start just above the top,
    // centred at a quarter, half or three quarters of the width.
    if (RongPingZiData::getInstance()->planks().size() < 2)
        plank->setPosition(win.width / 2, win.height / 2 + half);
    else
        plank->setPosition(win.width * 0.25f * static_cast<float>(lrand48() % 3 + 1), win.height + half);
    if (withBody) addQiaoBody();
}

void RongPingZiView::addPingZi() {
    _pingzi = PingZiView::create();
    addChild(_pingzi, 2);
    QiaoView* base = RongPingZiData::getInstance()->newPlank();
    const float baseTop = base ? base->getPositionY() + base->getContentSize().height * 0.5f * base->getScaleY() : 0;
    _pingzi->setPosition(Director::getInstance()->getWinSize().width / 2,
                         baseTop + _pingzi->getContentSize().height * 0.5f * _pingzi->getScaleY());
    addPingZiBody();
}

void RongPingZiView::onMoveQiao() {
    RongPingZiData* data = RongPingZiData::getInstance();
    // Stops update from stepping the world, which would otherwise put the views back on their
    // bodies while the actions slide them.
    data->setIsPause(true);
    // No body yet: the bottle has to rise through this plank. update adds the body once the bottle
    // is coming down above it.
    addQiao(false);
    const float drop = Director::getInstance()->getWinSize().height / 2;
    for (QiaoView* p : data->planks()) p->runAction(MoveBy::create(0.3f, Vec2(0, -drop)));
    if (_pingzi) _pingzi->runAction(MoveBy::create(0.3f, Vec2(0, -drop)));
    // The 0.4 s outlast the 0.3 s slide, so the views are at rest when their bodies are moved to
    // them. The newest plank has no body and is skipped.
    after(0.4f, [this] {
        RongPingZiData* d = RongPingZiData::getInstance();
        for (QiaoView* p : d->planks())
            if (b2Body* b = bodyOf(p)) placeBody(b, p);
        if (_pingziBody && _pingzi) placeBody(_pingziBody, _pingzi);
        d->setIsPause(false);
    });
}

bool RongPingZiView::onTouchBegan(Touch* touch, Event*) {
    _touchStart = touch->getLocation();
    // Timed on the game's clock, so that a scripted flick is the same flick
    // on every run.
    _touchTime = Director::getInstance()->getClock().now();
    return true;
}

void RongPingZiView::onTouchEnded(Touch* touch, Event*) {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (data->getIsPause() || data->getIsEnd() || data->getIsStart() || !_pingziBody || !_pingzi) return;
    const double held = Director::getInstance()->getClock().now() - _touchTime;
    const float winH = Director::getInstance()->getWinSize().height;
    // With a screen of 1088 points and a bottle 136 high, a slow flick gives vy = (1088 - 68) / 68
    // = 15 and a quick one (2176 - 68) / 68 = 31. The length of the drag sets only the sideways
    // speed.
    const float target = held >= kQuickFlick ? winH : 2 * winH;
    const float vx = (touch->getLocation().x - _touchStart.x) / kPtm;
    const float vy = (target - _pingzi->getContentSize().height * 0.5f * _pingzi->getScaleY()) / kPtm;
    // A body at rest may have been put to sleep by the world.
    _pingziBody->SetAwake(true);
    _pingziBody->SetLinearVelocity(b2Vec2(vx, vy));
    _pingziBody->SetAngularVelocity(std::numbers::pi_v<float>);
    SoundManager::getInstance()->playEffect("minigame/rongpingzi/rong.mp3");
    data->setIsStart(true);
}

void RongPingZiView::onChangeScore() {
    if (auto* label = dynamic_cast<Label*>(ui("score")))
        label->setString(std::to_string(RongPingZiData::getInstance()->getScore()));
}

void RongPingZiView::onGameSuccess() {
    RongPingZiData* data = RongPingZiData::getInstance();
    if (data->getIsEnd()) return;
    SoundManager::getInstance()->playEffect("minigame/rongpingzi/success.mp3");
    data->setScore(data->getScore() + 1);
    data->setIsPause(false);
    data->setIsEnd(false);
    data->setIsFall(false);
    // Frees the next flick, though onMoveQiao sets the pause flag again until the scroll is over.
    data->setIsStart(false);
    onChangeScore();
    onMoveQiao();
}

void RongPingZiView::onGameOver() {
    // Leaving the screen and touching the old plank can both report an end; only the first counts.
    if (getStep() == MINIGAME_STEP_OVER) return;
    changeStep(MINIGAME_STEP_OVER);
}

void RongPingZiView::addGameOver() {
    stopAllActions();
    // The landing wait of the new plank must not score after the end.
    for (QiaoView* p : RongPingZiData::getInstance()->planks()) p->stopAllActions();
    RongPingZiData::getInstance()->setIsEnd(true);
    addChild(RongPingZiGameOverView::create(), 100);
}

void RongPingZiView::onPause() {
    if (getStep() == MINIGAME_STEP_OVER) return;
    addChild(RongPingZiPauseView::create(), 100);
}
