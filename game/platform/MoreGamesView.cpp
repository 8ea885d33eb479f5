/*
 * Puts up small corner buttons and, when one is tapped, calls the host app through SDKManager.
 * Each view's onRun loads a layout and registers it as the UI node, and the touch methods later
 * find their button in it by name. onTouchBegan claims a touch only if it lands on the button, and
 * onTouchEnded makes the host call. The visibility of the views follows SDKManager's linksAllowed,
 * read on each entry.
 */
#include "platform/MoreGamesView.h"

#include "engine/fx/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "platform/SDKManager.h"

namespace {
// A null parent gives null, so a lookup made when no layout was loaded simply finds nothing.
Node* child(Node* parent, const char* name) { return parent ? parent->getChildByName(name) : nullptr; }
}  // namespace

// No button to a way out the parents have closed.
void MoreGamesView::onEnter() {
    BaseView::onEnter();
    setVisible(SDKManager::getInstance()->linksAllowed());
}

void RateUsView::onEnter() {
    BaseView::onEnter();
    setVisible(SDKManager::getInstance()->linksAllowed());
}

void YinSiZhengCeHengPingView::onEnter() {
    BaseView::onEnter();
    setVisible(SDKManager::getInstance()->linksAllowed());
}

// Does nothing unless the named child is a Sprite, since only a Sprite has a texture to swap.
void MoreGamesView::showLabel() {
    if (auto* s = dynamic_cast<Sprite*>(child(getUINode(), "moregames"))) s->setTexture("moregames/moregame_yingyu.png");
}

// setUINode has to come before showLabel and addAction: both look the button up through getUINode.
void MoreGamesView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio680_1024("moregames/moregames.csb", ALIGN_BOTTOM_RIGHT, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    showLabel();
    addAction();
}

// For a button 200 by 100 the emitter goes (0,0), (200,0), (200,100), (0,100) and back, a lap of
// four seconds. As a child of the button it moves in the button's own coordinates.
void MoreGamesView::addAction() {
    Node* button = child(getUINode(), "moregames");
    if (!button) return;
    ParticleSystem* p = ParticleSystem::create("moregames/anniu_gen.plist");
    if (!p) return;
    p->setPosition(0, 0);
    button->addChild(p);
    const float w = button->getContentSize().width, h = button->getContentSize().height;
    p->runAction(RepeatForever::create(Sequence::create(MoveTo::create(1, Vec2(w, 0)), MoveTo::create(1, Vec2(w, h)),
                                                        MoveTo::create(1, Vec2(0, h)), MoveTo::create(1, Vec2(0, 0)))));
}

bool MoreGamesView::onTouchBegan(Touch* touch, Event*) {
    Node* button = child(getUINode(), "moregames");
    if (!getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

void MoreGamesView::onTouchEnded(Touch*, Event*) {
    // Wherever the finger is lifted: a started tap always reaches the host.
    SDKManager::getInstance()->onMore();
}

void MoreGamesBtnView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio680_1024("moregames/moregames_btn.csb", ALIGN_NONE, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    changeLanguage();
    addAction();
}

void RateUsView::onRun() {
    Node* ui = ReaderManager::getActionNodeFromStudio680_1024("rateus/rateus.csb", ALIGN_BOTTOM_LEFT, SCALE_FIT, true);
    if (!ui) return;
    // Multiplies the scale the loader fitted to the screen instead of replacing it, so a fitted
    // 1.5 becomes 1.2.
    ui->setScale(ui->getScaleX() * 0.8f, ui->getScaleY() * 0.8f);
    setUINode(ui);
    addChild(ui);
}

bool RateUsView::onTouchBegan(Touch* touch, Event*) {
    Node* button = child(getUINode(), "common");
    if (!getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

// Where the finger is lifted does not matter; the button remembered at touch-down decides.
void RateUsView::onTouchEnded(Touch*, Event*) {
    if (getClickNode() && getClickNode()->getName() == "common") SDKManager::getInstance()->onCommon();
}

void YinSiZhengCeHengPingView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio680_1024("yinsizhengce/yinsizhengce_hengping.csb", ALIGN_BOTTOM_RIGHT,
                                                        SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    if (Node* holder = ui->getChildByName("yinsizhengce"))
        for (Node* c : holder->getChildren()) c->setVisible(c->getTag() == 2);
}

bool YinSiZhengCeHengPingView::onTouchBegan(Touch* touch, Event*) {
    // Forgets the button of an earlier tap, so a miss leaves nothing to act on.
    setClickNode(nullptr);
    Node* holder = child(getUINode(), "yinsizhengce");
    if (!holder) return false;
    for (Node* c : holder->getChildren()) {
        if (getIsClickNode(c, touch->getLocation())) {
            setClickNode(c);
            return true;
        }
    }
    return false;
}

// The finger must still be on the same node when it lifts; sliding off cancels the tap.
void YinSiZhengCeHengPingView::onTouchEnded(Touch* touch, Event*) {
    if (!getClickNode() || !getIsClickNode(getClickNode(), touch->getLocation())) return;
    SoundManager::getInstance()->playEffect("doudou.mp3");
    SDKManager::getInstance()->onYinSiZhengCe();
}
