/*
 * Runs short action sequences on nodes the caller passes in, or on a temporary sprite that covers
 * the window and removes itself. The manager keeps no state; whatever is in progress lives in the
 * node's own actions. Some methods stop all of those first, which also ends shakes, blinks and
 * callbacks the caller had started there.
 */
#include "fx/EffectManager.h"

#include <cstdlib>

#include "app/EffectLayer.h"
#include "engine/render/Sprite.h"
#include "fx/SoundManager.h"

EffectManager* EffectManager::getInstance() {
    static EffectManager* e = new EffectManager();
    return e;
}

namespace {
// A sprite on the effect layer, centred and stretched over the window.
Sprite* fullScreenCover(const char* picture) {
    // Each axis is scaled separately, so the picture may be distorted: 1024 by 768 on a 2048 by
    // 1152 window gets 2 and 1.5.
    Sprite* s = Sprite::create(picture);
    if (!s) return nullptr;
    Size win = Director::getInstance()->getWinSize();
    s->setPosition(win.width / 2, win.height / 2);
    s->setScale(win.width / s->getContentSize().width, win.height / s->getContentSize().height);
    EffectLayer::getInstance()->addChild(s, 200);
    return s;
}
}  // namespace

// sx and sy are the scale to end on, not a factor on the present one. With 1 and 1 the node goes
// through 1.1 by 0.7 and 0.9 by 1.1 back to 1 in 0.3 s.
void EffectManager::playToFlatToInit(Node* node, float sx, float sy) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(Sequence::create(ScaleTo::create(0.1f, sx * 1.1f, sy * 0.7f),
                                     ScaleTo::create(0.1f, sx * 0.9f, sy * 1.1f), ScaleTo::create(0.1f, sx, sy)));
}

// Swings between -15 and 15 degrees, half a second each way, until the node's actions are stopped.
void EffectManager::playShake(Node* node) {
    if (!node) return;
    node->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.5f, -15), RotateTo::create(0.5f, 15))));
}

void EffectManager::addToolEffect(Node* node) {
    if (!node) return;
    SoundManager::getInstance()->playEffect("daojuchuxian.mp3");
    // The resting place is read before the node is moved away: x = 300 starts from -724, x = 700
    // from 1724.
    Vec2 p = node->getPosition();
    node->setVisible(true);
    // In from the nearer side of a 1024-wide design.
    node->setPositionX(p.x >= 512 ? p.x + 1024 : p.x - 1024);
    node->runAction(Sequence::create(EaseBackOut::create(MoveTo::create(1.0f, p)),
                                     CallFunc::create([this, node] { playShake(node); })));
}

void EffectManager::addDuiGou(Node* node) {
    if (!node) return;
    Sprite* tick = Sprite::create("duigou.png");
    if (!tick) return;
    // Only the starting size; the squash below ends at full scale. The bottom-centre anchor keeps
    // the tick standing on the node's lower edge meanwhile.
    tick->setScale(0.5f);
    tick->setAnchorPoint(Vec2(0.5f, 0));
    tick->setPosition(node->getContentSize().width / 2, 0);
    node->addChild(tick);
    playToFlatToInit(tick, 1, 1);
}

void EffectManager::addZhaYan(Node* node) {
    if (!node) return;
    // One pause per eyelid, chosen once: 1.5, 1.6 or 1.7 s.
    float pause = 1.5f + static_cast<float>(lrand48() % 3) / 10.0f;
    // The node is visible only for the 0.1 s of the blink and hidden again as the loop restarts.
    node->runAction(RepeatForever::create(
        Sequence::create(Hide::create(), DelayTime::create(pause), Show::create(), DelayTime::create(0.1f))));
}

void EffectManager::addToBigUI(Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    node->setScale(0);
    node->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1)));
}

// The node stays in the tree at scale 0; taking it out is up to the caller, and addToBigUI can
// grow it again.
void EffectManager::removeToBigUI(Node* node) {
    if (!node) return;
    node->stopAllActions();
    node->runAction(EaseBackIn::create(ScaleTo::create(0.5f, 0)));
}

void EffectManager::addZhuanChang() {
    Sprite* cover = fullScreenCover("hei.png");
    if (!cover) return;
    cover->setOpacity(0);
    // Two seconds in all. The screen is fully black from 0.5 s to 1.5 s, the time in which a
    // change beneath goes unseen.
    cover->runAction(Sequence::create(FadeTo::create(kCoverInSeconds, 255), DelayTime::create(kCoverHeldSeconds),
                                      FadeTo::create(kCoverInSeconds, 0), RemoveSelf::create()));
}

void EffectManager::addPrintScreen() {
    SoundManager::getInstance()->playEffect("printscreen/xiangji.mp3");
    Sprite* flash = fullScreenCover("printscreen/effect.png");
    if (!flash) return;
    flash->setOpacity(100);
    flash->runAction(Sequence::create(FadeTo::create(0.05f, 255), FadeTo::create(0.05f, 100),
                                      FadeTo::create(0.05f, 255), FadeTo::create(0.05f, 100), RemoveSelf::create()));
}
