#include "minigames/MiniGamePauseView.h"

#include "app/MiniGameLayer.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "minigames/MiniGame.h"

void MiniGamePauseView::onRun() {
    addGrayLayer();
    if (Node* ui = ReaderManager::getNodeFromStudio680_1024(layoutFile(), ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    // "Back" shows the zoo: its pictures come back while the panel stands,
    // once the grey has faded in (its frames are drawn whole).
    MiniGameLayer::getInstance()->bringZooPicturesBack(kGrayFadeSeconds + kWarmAfterFade);
}

bool MiniGamePauseView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    for (const char* name : {"back", "goon"}) {
        Node* n = getUINode() ? getUINode()->getChildByName(name) : nullptr;
        if (getIsClickNode(n, touch->getLocation())) {
            setClickNode(n);
            break;
        }
    }
    return true;  // the panel is modal
}

void MiniGamePauseView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    Node* game = getParent();
    auto* mini = dynamic_cast<MiniGame*>(game);
    if (!clicked || !mini) return;
    SoundManager::getInstance()->playClickTool();
    mini->resumeGame();
    if (clicked->getName() == "back") {
        MiniGameLayer::getInstance()->removeMiniGame(game);  // this panel goes with it
    } else if (clicked->getName() == "goon") {
        MiniGameLayer::getInstance()->letZooPicturesGo();
        removeFromParent();
    }
}
