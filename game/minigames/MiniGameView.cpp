/*
 * Keeps a button's number in step with the coin purse by polling it ten times a second while the
 * view is on stage, so code that changes the purse need not tell it. A tap on the button opens the
 * game selection on the UI layer.
 */
#include "minigames/MiniGameView.h"

#include <string>

#include "app/UiLayer.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "minigames/SelectGameView.h"
#include "state/CoinManager.h"

namespace {
constexpr const char* kRefresh = "refresh_coins";
// The HUD's next button is the column's measure: the coin button comes out
// as wide as it with a little margin.
float nextButtonWidth() {
    Sprite* next = Sprite::create("mainbtn_next.png");
    return next ? next->getContentSize().width : 140;
}
}  // namespace

void MiniGameView::onRun() {
    Node* ui = ReaderManager::getNodeFromStudio680_1024("minigame/minigame.csb", ALIGN_NONE, SCALE_FIT);
    if (!ui) return;
    setUINode(ui);
    addChild(ui);
    // With the fallback width of 140 the scale is (140 + 20) / 110, about 1.45.
    if (Node* button = ui->getChildByName("minigame")) button->setScale((nextButtonWidth() + 20) / 110);
    refresh();
}

void MiniGameView::onEnter() {
    BaseView::onEnter();
    schedule([this](float) { refresh(); }, 0.1f, kRefresh);
}

void MiniGameView::onExit() {
    unschedule(kRefresh);
    BaseView::onExit();
}

void MiniGameView::refresh() {
    Node* button = getUINode() ? getUINode()->getChildByName("minigame") : nullptr;
    if (auto* num = dynamic_cast<Label*>(button ? button->getChildByName("num") : nullptr))
        num->setString(std::to_string(CoinManager::getInstance()->getCoinNum()));
}

bool MiniGameView::onTouchBegan(Touch* touch, Event*) {
    Node* button = getUINode() ? getUINode()->getChildByName("minigame") : nullptr;
    // Returning false leaves a touch outside the button to whatever else listens.
    if (!getIsClickNode(button, touch->getLocation())) return false;
    setClickNode(button);
    return true;
}

// The release point is not tested: a finger that slid off the button still opens the panel.
void MiniGameView::onTouchEnded(Touch*, Event*) {
    if (!getClickNode() || getClickNode()->getName() != "minigame") return;
    setClickNode(nullptr);
    SoundManager::getInstance()->playClickTool();
    if (Node* panel = SelectGameView::create()) UiLayer::getInstance()->addChild(panel);
}
