// What the three coin games share: the coin button in the HUD, the
// selection, the panels, the coins paid and saved, "again" and "back".
#include <cstring>
#include <functional>
#include "MiniGameFixture.h"
#include "app/MapView.h"
#include "minigames/dishu/DaDiShuPanels.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/jieshuiguo/JieShuiGuoPanels.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/rongpingzi/RongPingZiPanels.h"
#include "minigames/rongpingzi/RongPingZiView.h"

using namespace gametest;

namespace {

TEST_F(MiniGames, TheCoinButtonTakesOnlyTouchesThatStartOnIt) {
    ASSERT_NE(coinButton(), nullptr);
    EXPECT_EQ(coinLabel(), "0");
    shot("minigame-map");
    // A tap off the button goes on to the map: the building there is chosen.
    MapView* map = dynamic_cast<MapView*>(mainView());
    ASSERT_NE(map, nullptr);
    Node* building = nullptr;
    for (Node* c : map->getUINode()->getChildren())
        if (c->getName() == "level" && c->getTag() == 5) building = c;
    ASSERT_NE(building, nullptr);
    // Starting on the coin button and ending on the building is the button's.
    press(centreOf(coinButtonNode()), centreOf(building));
    ASSERT_NE(selection(), nullptr);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    tapPanel(selection(), "close");
    EXPECT_EQ(selection(), nullptr);
    // The set button just above it is still the HUD's.
    tap(centreOf(ButtonLayer::getInstance()->getItem("set_on")));
    seconds(0.5);
    EXPECT_TRUE(ButtonLayer::getInstance()->isFanOpen());
    tap({600, 400});  // closes the fan, and only that
    seconds(0.5);
    ASSERT_NE(MapManager::getInstance()->getCurrentMap(), 5);
    tap(centreOf(building));
    EXPECT_EQ(MapManager::getInstance()->getCurrentMap(), 5) << "the map heard it";
    EXPECT_EQ(selection(), nullptr);
}

TEST_F(MiniGames, TheSelectionSwallowsATapOnNothingAndCloses) {
    tap(centreOf(coinButtonNode()));
    SelectGameView* panel = selection();
    ASSERT_NE(panel, nullptr);
    seconds(0.6);
    shot("minigame-select");
    EXPECT_FALSE(EffectLayer::getInstance()->isVisible()) << "no effects over the dimmed zoo";
    // On the card between the tiles, and off the card on the building below.
    tap(Vec2(512, 650));
    tap(Vec2(850, 200));
    EXPECT_EQ(selection(), panel);
    EXPECT_EQ(MiniGameLayer::getInstance()->getChildrenCount(), 0u);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    tapPanel(panel, "close");
    EXPECT_EQ(selection(), nullptr);
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_TRUE(MainLayer::getInstance()->isVisible());
}

// One row per game: its tile on the selection.
enum class Kind { Mole, Fruit, Bottle };
struct CoinGame {
    const char* name;
    const char* tile;
    Kind kind;
};
const CoinGame kGames[] = {
    {"WhackAMole", "dadishu", Kind::Mole},
    {"FruitCatch", "jieshuiguo", Kind::Fruit},
    {"BottleGame", "rongpingzi", Kind::Bottle},
};

class EachCoinGame : public MiniGames, public ::testing::WithParamInterface<CoinGame> {
protected:
    Node* current() {
        switch (GetParam().kind) {
            case Kind::Mole: return game<DaDiShuView>();
            case Kind::Fruit: return game<JieShuiGuoView>();
            case Kind::Bottle: return game<RongPingZiView>();
        }
        return nullptr;
    }
    BaseView* overPanel(Node* g) {
        switch (GetParam().kind) {
            case Kind::Mole: return panelOn<DaDiShuGameOverView>(g);
            case Kind::Fruit: return panelOn<JieShuiGuoGameOverView>(g);
            case Kind::Bottle: return panelOn<RongPingZiGameOverView>(g);
        }
        return nullptr;
    }
    Node* start() {
        tap(centreOf(coinButtonNode()));
        if (!selection()) return nullptr;
        tapPanel(selection(), GetParam().tile);
        return current();
    }
    // How a player ends a game with nothing scored.
    BaseView* playToTheEndAtZero(Node* g) {
        if (GetParam().kind == Kind::Fruit) {  // the basket waits off screen for the minute
            const Vec2 b = centreOf(static_cast<JieShuiGuoView*>(g)->basket());
            press(b, Vec2(-400, b.y));
        } else if (GetParam().kind == Kind::Bottle) {  // a slow push: back down on its own plank
            seconds(1.0);
            EventDispatcher* e = Director::getInstance()->getEventDispatcher();
            e->touchBegan(0, {120, 500});
            seconds(0.6);
            e->touchEnded(0, {120, 500});
        }  // moles: the minute runs out, nothing hit
        for (int f = 0; f < 90 * 60 && !overPanel(g); ++f) frames(1);
        return overPanel(g);
    }
};

TEST_P(EachCoinGame, AScoreOfNothingShowsZerosAndKeepsTheSavedCoins) {
    CoinManager::getInstance()->setCoinNum(7);
    LocalManager::getInstance()->writeLocal_Coin();
    Node* g = start();
    ASSERT_NE(g, nullptr);
    BaseView* over = playToTheEndAtZero(g);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(labelOf(over, "score"), "0");
    EXPECT_EQ(labelOf(over, "coin"), "0");
    EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), 7);
    relaunch();
    EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), 7) << "still saved";
}

TEST_P(EachCoinGame, AgainStartsAFreshGameWithoutTheBannerInBetween) {
    Node* g = start();
    ASSERT_NE(g, nullptr);
    BaseView* over = playToTheEndAtZero(g);
    ASSERT_NE(over, nullptr);
    seconds(0.6);
    shot(std::string("minigame-over-") + GetParam().name);
    const std::size_t calls = hostCalls().size();
    tapPanel(over, "again");
    Node* fresh = current();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, g);
    EXPECT_EQ(MiniGameLayer::getInstance()->getChildrenCount(), 1u) << "the old game is gone";
    EXPECT_EQ(overPanel(fresh), nullptr);
    const std::vector<std::string> log = hostCalls();
    for (std::size_t i = calls; i < log.size(); ++i) EXPECT_NE(log[i].rfind("showBanner", 0), 0u) << "no banner between games";
    EXPECT_FALSE(MainLayer::getInstance()->isVisible());
    EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
    auto* view = dynamic_cast<BaseView*>(fresh);
    EXPECT_EQ(labelOf(view, "score"), "0");
    switch (GetParam().kind) {
        case Kind::Mole: EXPECT_EQ(static_cast<DaDiShuView*>(fresh)->getTimeLeft(), 60); break;
        case Kind::Fruit: EXPECT_EQ(static_cast<JieShuiGuoView*>(fresh)->getTimeLeft(), 60); break;
        case Kind::Bottle: EXPECT_EQ(RongPingZiData::getInstance()->getScore(), 0); break;
    }
    if (GetParam().kind != Kind::Bottle) {
        EXPECT_EQ(labelOf(view, "shijian"), "01:00") << "a full minute";
    }
}

TEST_P(EachCoinGame, BackFromThePausePanelReturnsToTheZooAndItsBanner) {
    Node* g = start();
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(MainLayer::getInstance()->isVisible());
    // A picture of the hidden zoo: it leaves the driver while the game is up.
    std::function<Texture2D*(Node*)> firstPicture = [&](Node* n) -> Texture2D* {
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getTexture() && !s->getTexture()->getPath().empty())
            return s->getTexture();
        for (Node* c : n->getChildren())
            if (Texture2D* t = firstPicture(c)) return t;
        return nullptr;
    };
    RefPtr<Texture2D> zoo(firstPicture(MainLayer::getInstance()));
    ASSERT_TRUE(zoo);
    seconds(0.5);
    EXPECT_EQ(zoo->getBackendHandle(), nullptr);
    tapPause(g);
    BaseView* pause = nullptr;
    for (Node* c : g->getChildren())
        if ((pause = dynamic_cast<MiniGamePauseView*>(c))) break;
    ASSERT_NE(pause, nullptr);
    seconds(0.6);
    shot(std::string("minigame-pause-") + GetParam().name);
    tapPanel(pause, "back");
    EXPECT_EQ(MiniGameLayer::getInstance()->getChildrenCount(), 0u);
    for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), ButtonLayer::getInstance(), UiLayer::getInstance(),
                                          EffectLayer::getInstance()})
        EXPECT_TRUE(layer->isVisible()) << layer->getClassName();
    EXPECT_EQ(hostCalls().back().rfind("showBanner", 0), 0u) << hostCalls().back();
    ASSERT_NE(frameImage(), nullptr);
    EXPECT_NE(zoo->getBackendHandle(), nullptr) << "drawn again, from its file";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The zoo's pictures leave the driver under a game and come back while a
// panel that may close it stands, so the zoo's first frame again reads none
// and looks as it would had it read them then.
class ZooPictures : public EachCoinGame {
protected:
    static std::vector<RefPtr<Texture2D>> zoo() { return PictureWarmer::picturesOf(MiniGameLayer::zooLayers()); }
    static std::size_t inDriver(const std::vector<RefPtr<Texture2D>>& pictures) {
        std::size_t n = 0;
        for (const RefPtr<Texture2D>& t : pictures)
            if (t->getBackendHandle() && t->getUploadedVersion() == t->getVersion()) ++n;
        return n;
    }
    // The game started over a zoo drawn once, its own frames drawn since,
    // and the zoo's pictures gone from the driver.
    Node* startOverTheDrawnZoo() {
        frameImage();
        Node* g = start();
        if (!g) return nullptr;
        frameImage();
        seconds(0.5);
        return g;
    }
};

TEST_P(ZooPictures, PlayedToTheEndTheZooIsBackBeforeItShowsAndLooksTheSame) {
    const std::vector<RefPtr<Texture2D>> pictures = zoo();
    ASSERT_FALSE(pictures.empty());
    Node* g = startOverTheDrawnZoo();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(inDriver(pictures), 0u) << "let go under the game";
    BaseView* over = playToTheEndAtZero(g);
    ASSERT_NE(over, nullptr);
    frameImage();  // the panel's first frame, the grey fading in
    EXPECT_EQ(inDriver(pictures), 0u) << "not while the grey's frames are drawn whole";
    seconds(1.0);
    EXPECT_EQ(inDriver(pictures), pictures.size());
    frameImage();
    tapPanel(over, "back");
    ASSERT_EQ(MiniGameLayer::getInstance()->getChildrenCount(), 0u);
    const auto sent = renderer->getUploadedPixels();
    RefPtr<Image> shown(frameImage());
    ASSERT_TRUE(shown);
    EXPECT_EQ(renderer->getUploadedPixels(), sent) << "the zoo's first frame read pictures";
    shot(std::string("minigame-back-to-zoo-") + GetParam().name);
    // The same frame with every picture read at its draw, as before.
    for (const RefPtr<Texture2D>& t : zoo()) t->releaseBackend();
    renderer->drawNextFrameInFull();
    RefPtr<Image> readAtDraw(frameImage());
    ASSERT_TRUE(readAtDraw);
    EXPECT_GT(renderer->getUploadedPixels(), sent);
    ASSERT_EQ(shown->getDataLen(), readAtDraw->getDataLen());
    EXPECT_EQ(std::memcmp(shown->getData(), readAtDraw->getData(), shown->getDataLen()), 0);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_P(ZooPictures, APauseBringsThemBackAndPlayingOnLetsThemGoAgain) {
    const std::vector<RefPtr<Texture2D>> pictures = zoo();
    Node* g = startOverTheDrawnZoo();
    ASSERT_NE(g, nullptr);
    tapPause(g);
    BaseView* pause = panelOn<MiniGamePauseView>(g);
    ASSERT_NE(pause, nullptr);
    seconds(1.0);
    EXPECT_EQ(inDriver(pictures), pictures.size());
    tapPanel(pause, "goon");
    ASSERT_EQ(panelOn<MiniGamePauseView>(g), nullptr);
    frameImage();
    seconds(0.5);
    EXPECT_EQ(inDriver(pictures), 0u) << "the game goes on over the hidden zoo";
    // Closed in the grey's first frames, before they came back: read at the
    // zoo's first draw, as before.
    tapPause(g);
    pause = panelOn<MiniGamePauseView>(g);
    ASSERT_NE(pause, nullptr);
    tapPanel(pause, "back");
    seconds(1.0);
    EXPECT_EQ(inDriver(pictures), 0u) << "nothing brought back after the close";
    ASSERT_NE(frameImage(), nullptr);
    EXPECT_EQ(inDriver(pictures), pictures.size());
}

INSTANTIATE_TEST_SUITE_P(CoinGames, ZooPictures, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<CoinGame>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(CoinGames, EachCoinGame, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<CoinGame>& i) { return std::string(i.param.name); });

}  // namespace
