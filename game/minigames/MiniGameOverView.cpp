/*
 * Dims the game, turns its final score into coins and offers two ways on. The game makes the
 * panel, calls onChangeScore once and adds it as its own child, which is how the touch handlers
 * find the MiniGame through getParent. A button is picked when the touch begins and acted on when
 * it ends.
 */
#include "minigames/MiniGameOverView.h"

#include <string>

#include "app/MiniGameLayer.h"
#include "fx/ReaderManager.h"
#include "fx/SoundManager.h"
#include "minigames/MiniGame.h"
#include "state/CoinManager.h"
#include "state/LocalManager.h"

namespace {
void write(Node* ui, const char* name, int value) {
    if (auto* label = dynamic_cast<Label*>(ui ? ui->getChildByName(name) : nullptr))
        label->setString(std::to_string(value));
}
}  // namespace

void MiniGameOverView::onRun() {
    addGrayLayer();
    if (Node* ui = ReaderManager::getNodeFromStudio680_1024(layoutFile(), ALIGN_CENTER, SCALE_FIT)) {
        setUINode(ui);
        addChild(ui);
    }
    // "Back" shows the zoo: its pictures come back while the panel stands.
    MiniGameLayer::getInstance()->bringZooPicturesBack(kGrayFadeSeconds + kWarmAfterFade);
}

// Every call pays: the coins are added to the stored purse, so a second call for the same game
// would pay twice. At the default rate of 1, a score of 12 adds 12 coins.
void MiniGameOverView::onChangeScore(int score) {
    write(getUINode(), "score", score);
    const int coins = score * coinsPerPoint();
    CoinManager::getInstance()->setCoinNum(CoinManager::getInstance()->getCoinNum() + coins);
    LocalManager::getInstance()->writeLocal_Coin();
    write(getUINode(), "coin", coins);
}

bool MiniGameOverView::onTouchBegan(Touch* touch, Event*) {
    setClickNode(nullptr);
    for (const char* name : {"back", "again"}) {
        Node* n = getUINode() ? getUINode()->getChildByName(name) : nullptr;
        if (getIsClickNode(n, touch->getLocation())) {
            setClickNode(n);
            break;
        }
    }
    return true;
}

void MiniGameOverView::onTouchEnded(Touch*, Event*) {
    Node* clicked = getClickNode();
    Node* game = getParent();
    auto* mini = dynamic_cast<MiniGame*>(game);
    if (!clicked || !mini) return;
    SoundManager::getInstance()->playClickTool();
    if (clicked->getName() == "back") {
        MiniGameLayer::getInstance()->removeMiniGame(game);
    } else if (clicked->getName() == "again") {
        // The layers stay hidden and the banner away: one game follows the other.
        Node* fresh = mini->newGame();
        // newGame runs first because this removal can free the game; from here on only the local
        // fresh is used.
        game->removeFromParent();  // this panel goes with it
        MiniGameLayer::getInstance()->addMiniGame(fresh);
    }
}
