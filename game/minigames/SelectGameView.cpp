#include "minigames/SelectGameView.h"

#include "app/EffectLayer.h"
#include "app/MiniGameLayer.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/rongpingzi/RongPingZiView.h"
#include "platform/SDKManager.h"

namespace {
struct Choice {
    const char* node;
    Node* (*create)();
};
template <class Game>
Node* make() {
    return Game::create();
}
// Tested in this order; the first hit wins.
const Choice kChoices[] = {
    {"close", nullptr},
    {"jieshuiguo", make<JieShuiGuoView>},
    {"dadishu", make<DaDiShuView>},
    {"rongpingzi", make<RongPingZiView>},
};
}  // namespace

void SelectGameView::onRun() {
    addGrayLayer();
    if (Node* ui = ReaderManager::getActionNodeFromStudio("minigame/selectgame.csb", ALIGN_CENTER, SCALE_FIT, true)) {
        setUINode(ui);
        addChild(ui);
    }
    SDKManager::getInstance()->showCBInterstial();
}

// Effects and guide hands of the zoo would show through the dimming.
void SelectGameView::onEnter() {
    EffectLayer::getInstance()->setVisible(false);
    UIView::onEnter();
}

void SelectGameView::onExit() {
    UIView::onExit();
    EffectLayer::getInstance()->setVisible(true);
}

bool SelectGameView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    for (const Choice& c : kChoices) {
        Node* n = getUINode() ? getUINode()->getChildByName(c.node) : nullptr;
        if (getIsClickNode(n, touch->getLocation())) {
            setClickNode(n);
            break;
        }
    }
    return true;  // modal: a tap on nothing is swallowed too
}

void SelectGameView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    if (!clicked) return;
    setClickNode(nullptr);
    SoundManager::getInstance()->playClickTool();
    for (const Choice& c : kChoices) {
        if (clicked->getName() != c.node) continue;
        // The panel goes first: on its way out it shows the effect layer again,
        // which the game must find hidden.
        Node* (*create)() = c.create;
        removeFromParent();
        if (create) MiniGameLayer::getInstance()->addMiniGame(create());
        return;
    }
}
