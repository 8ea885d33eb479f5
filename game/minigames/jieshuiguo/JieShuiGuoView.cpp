/*
 * Drops fruit and bombs and lets the player drag a basket under them. One timer counts seconds,
 * one adds fruit and a third, ten times a second, compares the fruit with the basket's rim. A
 * caught fruit gives a point and may leave a copy of its picture in the basket. A caught bomb,
 * like the clock running out, leads through onGameOver to addGameOver, which stops the timers and
 * brings up the paying panel.
 */
#include "minigames/jieshuiguo/JieShuiGuoView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/MiniGameLayer.h"
#include "fx/SoundManager.h"
#include "minigames/PauseButton.h"
#include "minigames/jieshuiguo/JieShuiGuoPanels.h"
#include "minigames/jieshuiguo/ShuiGuoView.h"

namespace {
constexpr const char* kTimer = "updateTimer";
constexpr const char* kShow = "updateShow";
constexpr const char* kHit = "updateHit";

void setLabel(Node* n, const std::string& text) {
    if (auto* label = dynamic_cast<Label*>(n)) label->setString(text);
}
}  // namespace

const StepEntry<JieShuiGuoView> JieShuiGuoView::kSteps[] = {
    {MINIGAME_STEP_OVER, &JieShuiGuoView::addGameOver},
};

void JieShuiGuoView::enterStep(int step) { enterFromTable(this, kSteps, step); }

void JieShuiGuoView::onRun() {
    loadLayouts(
        {.file = "minigame/jieshuiguo/jieshuiguo_bg.csb", .align = ALIGN_CENTER, .scale = SCALE_FILL, .portrait = true},
        {.file = "minigame/jieshuiguo/jieshuiguo.csb", .align = ALIGN_CENTER, .scale = SCALE_FIT, .portrait = true});
    // The falling things go between the background and the basket.
    if (getUINode()) getUINode()->setLocalZOrder(2);
    onChangeTimer();
    onChangeScore();
    changeStep(MINIGAME_STEP_PLAY);
    addPauseButton(this, "minigame/jieshuiguo/A2.png", 3, [this] { onPause(); });
    updateShow(0);
}

void JieShuiGuoView::onEnter() {
    HallView<BaseView>::onEnter();
    // Without this a finished game would count on below zero when put back on stage.
    if (isOver()) return;
    schedule([this](float dt) { updateTimer(dt); }, 1.0f, kTimer);
    schedule([this](float dt) { updateShow(dt); }, 2.0f, kShow);
    schedule([this](float dt) { updateHit(dt); }, 0.1f, kHit);
}

void JieShuiGuoView::onExit() {
    for (const char* key : {kTimer, kShow, kHit}) unschedule(key);
    HallView<BaseView>::onExit();
}

void JieShuiGuoView::updateTimer(float) {
    --_timeLeft;
    if (_timeLeft < 0) {
        SoundManager::getInstance()->playEffect("minigame/jieshuiguo/guoguan.mp3");
        onGameOver();
        return;
    }
    onChangeTimer();
}

void JieShuiGuoView::onChangeTimer() {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", std::max(_timeLeft, 0) / 60, std::max(_timeLeft, 0) % 60);
    setLabel(ui("shijian"), text);
}

void JieShuiGuoView::onChangeScore() { setLabel(ui("score"), std::to_string(_score)); }

// The pace stays the same here: about four fruit in three rounds, as one round in three adds a
// second.
void JieShuiGuoView::updateShow(float) {
    onAddShuiGuo();
    if (lrand48() % 3 == 0) onAddShuiGuo();
}

void JieShuiGuoView::onAddShuiGuo() {
    ShuiGuoView* fruit = ShuiGuoView::create();
    // Order 1 lies under the UI node, which onRun puts at 2, and under the pause button at 3.
    addChild(fruit, 1);
    _fruit.push_back(fruit);
}

void JieShuiGuoView::removeShuiGuo(ShuiGuoView* fruit) {
    auto it = std::find(_fruit.begin(), _fruit.end(), fruit);
    if (it != _fruit.end()) _fruit.erase(it);
}

void JieShuiGuoView::updateHit(float) { onDecodeHit(); }

void JieShuiGuoView::onDecodeHit() {
    Node* b = basket();
    if (!b || !b->getParent()) return;
    // The basket's rim in world space: its origin's height, and its two sides.
    Node* holder = b->getParent();
    const Vec2 origin = holder->convertToWorldSpace(b->getPosition());
    const float half = b->getContentSize().width * 0.5f;
    const float left = holder->convertToWorldSpace(b->getPosition() - Vec2(half, 0)).x;
    const float right = holder->convertToWorldSpace(b->getPosition() + Vec2(half, 0)).x;
    for (ShuiGuoView* f : _fruit) {
        const Vec2 p = f->getParent()->convertToWorldSpace(f->getPosition());
        const float side = f->getContentSize().height * f->getScaleY();
        if (!getIsClickNodeRect(b, p, side)) continue;
        // The fruit's point must be at or above the basket's origin and between its sides. With an
        // unscaled basket 200 wide at x 300, a fruit at 390 passes and one at 410 is missed.
        if (origin.y > p.y || left > p.x || right < p.x) continue;
        // The loop ends after a catch, since removeShuiGuo erases from the list being walked; a
        // second fruit in reach waits for the next check, 0.1 s later.
        catchFruit(f, b);
        return;  // one catch a check
    }
}

// The particle and the copy are made from f, so its onDied comes after them in both branches.
void JieShuiGuoView::catchFruit(ShuiGuoView* f, Node* b) {
    if (f->getIsZhaDan()) {
        SoundManager::getInstance()->playEffect("minigame/jieshuiguo/zhadan.mp3");
        MiniGameLayer::getInstance()->addParticle("minigame/jieshuiguo/baozha.plist", f);
        f->onDied();
        onGameOver();
        return;
    }
    SoundManager::getInstance()->playEffect("minigame/jieshuiguo/jieshuiguo.mp3");
    auto* picture = dynamic_cast<Sprite*>(f->picture());
    Sprite* copy = picture ? Sprite::createWithTexture(picture->getTexture()) : Sprite::create();
    copy->setName(f->getName());
    const Size bs = b->getContentSize();
    // The copy starts at the basket's top, close to the middle: in a basket 200 wide, x runs from
    // 80 to 119.
    copy->setPosition(bs.width * 0.5f + static_cast<float>(lrand48() % 40) - 20, bs.height);
    // A negative order draws the copy behind the basket's own picture.
    b->addChild(copy, -1);
    copy->runAction(MoveTo::create(
        0.2f, Vec2(copy->getPositionX(), copy->getContentSize().height + 10 + static_cast<float>(lrand48() % 30))));
    // The pile in the basket stays small.
    const Vec2 world = b->convertToWorldSpace(copy->getPosition());
    // The copy itself counts as a child, so a lone one stays; otherwise about half go at once. The
    // point is given either way, and world was taken above because removal can free the copy.
    if (b->getChildrenCount() > 1 && lrand48() % 2 == 1) copy->removeFromParent();
    ++_score;
    onChangeScore();
    if (Sprite* plus = Sprite::create("minigame/jieshuiguo/plus.png")) {
        const Vec2 at = getUINode()->convertToNodeSpace(world);
        plus->setPosition(at);
        getUINode()->addChild(plus, 10);
        plus->runAction(Sequence::create(
            Spawn::create(MoveTo::create(0.5f, at + Vec2(0, 100)), FadeTo::create(0.5f, 0)), RemoveSelf::create()));
    }
    f->onDied();
}

bool JieShuiGuoView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    // The touch is tested on the basket, but the drag moves its holder.
    if (!isOver() && getIsClickNode(basket(), touch->getLocation())) setClickNode(basketHolder());
    return true;
}

void JieShuiGuoView::onTouchMoved(Touch* touch, Event*) {
    Node* holder = getClickNode();
    // Asking isOver here stops a drag that is still under way when the game ends.
    if (isOver() || !holder || !holder->getParent()) return;
    // No limit: the basket may go partly or wholly off the screen.
    holder->setPositionX(holder->getParent()->convertToNodeSpace(touch->getLocation()).x);
}

void JieShuiGuoView::onTouchEnded(Touch*, Event*) {}

void JieShuiGuoView::onPause() {
    if (isOver()) return;
    pause();
    for (ShuiGuoView* f : _fruit) {
        f->pause();
        if (Node* s = f->picture()) s->pause();
    }
    addChild(JieShuiGuoPauseView::create(), 100);
}

void JieShuiGuoView::resumeGame() {
    resume();
    for (ShuiGuoView* f : _fruit) {
        f->resume();
        if (Node* s = f->picture()) s->resume();
    }
}

void JieShuiGuoView::onGameOver() {
    // The clock and a bomb can both get here; the first one wins, so the coins are paid once.
    if (isOver()) return;
    changeStep(MINIGAME_STEP_OVER);
}

void JieShuiGuoView::addGameOver() {
    // With the hit check gone, a fruit frozen over the basket can no longer score.
    for (const char* key : {kTimer, kShow, kHit}) unschedule(key);
    for (ShuiGuoView* f : _fruit) f->pause();  // they freeze in the air
    after(0.1f, [this] {
        JieShuiGuoGameOverView* panel = JieShuiGuoGameOverView::create();
        panel->onChangeScore(_score);
        addChild(panel, 100);
    });
}
