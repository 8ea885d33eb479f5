/*
 * Runs the launch for three and a half seconds, switches to the map and gives each test finders
 * and taps to work with. The finders search the shared layers by type on each call and keep
 * nothing, so they show the screen as it is at that moment and give null when no view of the type
 * is there. The taps go to the centre of a named node. relaunch() empties four of the layers, so
 * views found before it must be looked up again.
 */
#pragma once
// The zoo map with the coin button, and the ways a player reads the coin
// games: the selection, the game on its layer, its panels, its labels.
#include <string>

#include "GameFixture.h"
#include "minigames/MiniGameOverView.h"
#include "minigames/MiniGamePauseView.h"
#include "minigames/MiniGameView.h"
#include "minigames/SelectGameView.h"
#include "state/LocalManager.h"

namespace gametest {

class MiniGames : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        seconds(0.5);  // the HUD column has settled
    }
    static MiniGameView* coinButton() {
        for (Node* c : ButtonLayer::getInstance()->getChildren())
            if (auto* v = dynamic_cast<MiniGameView*>(c)) return v;
        return nullptr;
    }
    // Needs the coin button to be on its layer; coinButton() is the one that can be asked whether
    // it is.
    static Node* coinButtonNode() { return coinButton()->getUINode()->getChildByName("minigame"); }
    static std::string coinLabel() {
        return dynamic_cast<Label*>(coinButtonNode()->getChildByName("num"))->getString();
    }
    static SelectGameView* selection() {
        for (Node* c : UiLayer::getInstance()->getChildren())
            if (auto* v = dynamic_cast<SelectGameView*>(c)) return v;
        return nullptr;
    }
    template <class Game>
    static Game* game() {
        for (Node* c : MiniGameLayer::getInstance()->getChildren())
            if (auto* g = dynamic_cast<Game*>(c)) return g;
        return nullptr;
    }
    template <class Panel>
    static Panel* panelOn(Node* game) {
        // Lets the result of game() be passed straight in, even when no game is running.
        if (!game) return nullptr;
        for (Node* c : game->getChildren())
            if (auto* p = dynamic_cast<Panel*>(c)) return p;
        return nullptr;
    }
    static std::string labelOf(BaseView* view, const char* name) {
        auto* l = dynamic_cast<Label*>(view->getUINode()->getChildByName(name));
        // The placeholder tells a missing label, or a node that is not a label, from a label whose
        // text is empty.
        return l ? l->getString() : "(none)";
    }
    // Coin button, then the game's tile on the selection panel.
    template <class Game>
    Game* startGame(const char* tile) {
        // No wait follows either tap here: the panel, and then the game, must be on its layer once
        // tap() returns, or the result is null.
        tap(centreOf(coinButtonNode()));
        SelectGameView* panel = selection();
        if (!panel) return nullptr;
        tap(centreOf(panel->getUINode()->getChildByName(tile)));
        return game<Game>();
    }
    void tapPanel(BaseView* panel, const char* button) { tap(centreOf(panel->getUINode()->getChildByName(button))); }
    void tapPause(Node* game) { tap(centreOf(game->getChildByName("pause_menu")->getChildByName("pause"))); }
    // A new run of the program on the same saved game.
    void relaunch() {
        Director* d = Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), UiLayer::getInstance(),
                                              EffectLayer::getInstance(), MiniGameLayer::getInstance()})
            layer->removeAllChildren();
        // The button layer is shown again with the others, though it is not among the layers
        // emptied above.
        for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), ButtonLayer::getInstance(),
                                              UiLayer::getInstance(), EffectLayer::getInstance(),
                                              MiniGameLayer::getInstance()})
            layer->setVisible(true);
        DataManager::getInstance()->reset();
        SDKManager::getInstance()->reset();
        SoundManager::getInstance()->reset();
        CoinManager::getInstance()->setCoinNum(0);
        MapManager::getInstance()->reset();
        KeyValueStore::getInstance().setDirectory(storeDir);  // read again from the disk
        FileUtils::getInstance().resetSearchPaths();
        // Comes last, so the launch starts from the reset managers and the store directory set
        // above.
        AppDelegate().applicationDidFinishLaunching();
    }
    static bool showing(const Sprite* s, const char* picture) {
        // Part of the path is enough: "star" would match both "star.png" and "star2.png". No
        // sprite or no texture counts as not showing.
        return s && s->getTexture() && s->getTexture()->getPath().find(picture) != std::string::npos;
    }
};

}  // namespace gametest
