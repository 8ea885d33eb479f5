// Each coin game played from launch through the coin button, by reading the
// scene as a player reads the screen, to its game-over panel; the coins it
// paid are still there after the program starts again.
#include <algorithm>
#include <cmath>

#include "MiniGameFixture.h"
#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/MapView.h"
#include "minigames/dishu/DaDiShuPanels.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/dishu/DiShuView.h"
#include "minigames/jieshuiguo/JieShuiGuoPanels.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/jieshuiguo/ShuiGuoView.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/QiaoView.h"
#include "minigames/rongpingzi/RongPingZiPanels.h"
#include "minigames/rongpingzi/RongPingZiView.h"

using namespace gametest;

namespace {

class CoinGamePlay : public MiniGames {
protected:
    void SetUp() override { GameFixture::SetUp(); }  // from launch, not from the map
    template <class V>
    V* waitFor(double limit) {
        for (int f = 0; f < limit * 60; ++f) {
            if (auto* v = dynamic_cast<V*>(mainView())) return v;
            frames(1);
        }
        return nullptr;
    }
    // Logo, home, the keeper's hello, the zoo map.
    void toTheMap() {
        HomeView* home = waitFor<HomeView>(3);
        ASSERT_NE(home, nullptr);
        seconds(4.5);
        tap(centreOf(home->getUINode()->getChildByName("start")));
        DuiBaiView* hello = waitFor<DuiBaiView>(4);
        ASSERT_NE(hello, nullptr);
        seconds(2.0);
        tap(centreOf(hello->getUINode()->getChildByTag(1)));
        ASSERT_NE(waitFor<MapView>(4), nullptr);
        seconds(2.0);
        ASSERT_TRUE(ButtonLayer::getInstance()->isVisible());
    }
    // Back to the zoo from the panel; the purse shows on the coin button, and
    // again after the program starts over on the same saved game.
    void backAndRestart(BaseView* panel, int coins, const std::string& name) {
        EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), coins);
        RecordProperty("virtual_seconds", std::to_string(clock->now()));
        shot(name + "-gameover");
        tapPanel(panel, "back");
        EXPECT_TRUE(MainLayer::getInstance()->isVisible());
        EXPECT_TRUE(ButtonLayer::getInstance()->isVisible());
        seconds(0.2);
        EXPECT_EQ(coinLabel(), std::to_string(coins));
        EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u)
            << (AssetLog::getInstance().failureCount() ? AssetLog::getInstance().failures().front() : "");
        relaunch();
        EXPECT_EQ(CoinManager::getInstance()->getCoinNum(), coins) << "read back from the saved game";
        ASSERT_NE(waitFor<HomeView>(3), nullptr);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        seconds(0.5);
        EXPECT_EQ(coinLabel(), std::to_string(coins));
    }
};

TEST_F(CoinGamePlay, WhackTheMolesNotTheBombsForAMinute) {
    toTheMap();
    DaDiShuView* g = startGame<DaDiShuView>("dadishu");
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(MainLayer::getInstance()->isVisible());
    int taps = 0;
    bool shotTaken = false;
    for (int f = 0; f < 64 * 60 && !panelOn<DaDiShuGameOverView>(g); ++f) {
        frames(1);
        // A mole's face is out once it has risen most of the way.
        for (int n = 1; n <= 10; ++n)
            for (Node* c : g->hole(n)->getChildren()) {
                auto* mole = dynamic_cast<DiShuView*>(c);
                auto* face = mole ? dynamic_cast<Sprite*>(mole->picture()) : nullptr;
                if (!face || mole->getIsDied() || face->getPositionY() < 60) continue;
                if (showing(face, "zhadan")) continue;  // a bomb: hands off
                if (!shotTaken && f > 300) {
                    shot("dadishu-play");
                    shotTaken = true;
                }
                tap(centreOf(face) + Vec2(0, 20));
                ++taps;
            }
    }
    auto* over = panelOn<DaDiShuGameOverView>(g);
    ASSERT_NE(over, nullptr) << "the minute is up";
    EXPECT_GT(g->getScore(), 10) << taps << " taps";
    EXPECT_EQ(labelOf(over, "score"), std::to_string(g->getScore()));
    EXPECT_EQ(labelOf(over, "coin"), std::to_string(g->getScore()));
    backAndRestart(over, g->getScore(), "dadishu");
}

TEST_F(CoinGamePlay, CatchTheFruitNotTheBombsForAMinute) {
    toTheMap();
    JieShuiGuoView* g = startGame<JieShuiGuoView>("jieshuiguo");
    ASSERT_NE(g, nullptr);
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    Node* basket = g->basket();
    ASSERT_NE(basket, nullptr);
    e->touchBegan(0, centreOf(basket));
    frames(1);
    const float winW = Director::getInstance()->getWinSize().width;
    bool shotTaken = false;
    for (int f = 0; f < 64 * 60 && !panelOn<JieShuiGuoGameOverView>(g); ++f) {
        const Vec2 b = centreOf(basket);
        const float half = basket->getBoundingBox().size.width * basket->getParent()->getScaleX() / 2;
        std::vector<Vec2> fruit, bombs;
        for (Node* c : g->getChildren()) {
            auto* view = dynamic_cast<ShuiGuoView*>(c);
            auto* s = view ? dynamic_cast<Sprite*>(view->picture()) : nullptr;
            if (!s) continue;
            (showing(s, "node9") ? bombs : fruit).push_back(centreOf(s));
        }
        auto safe = [&](float x) {
            return std::none_of(bombs.begin(), bombs.end(), [&](const Vec2& p) {
                return std::abs(p.x - x) < half + 50 && p.y < b.y + 320 && p.y > b.y - 60;
            });
        };
        std::sort(fruit.begin(), fruit.end(), [](const Vec2& a, const Vec2& c) { return a.y < c.y; });
        float to = b.x;
        bool chosen = false;
        for (const Vec2& p : fruit)
            if (p.y > b.y + 10 && safe(p.x)) {
                to = p.x;
                chosen = true;
                break;
            }
        if (!chosen && !safe(to))
            for (float x = 60; x < winW; x += 40)
                if (safe(x)) {
                    to = x;
                    break;
                }
        e->touchMoved(0, Vec2(to, b.y));
        frames(1);
        if (!shotTaken && f > 600 && fruit.size() > 2) {
            shot("jieshuiguo-play");
            shotTaken = true;
        }
    }
    e->touchEnded(0, centreOf(basket));
    frames(1);
    auto* over = panelOn<JieShuiGuoGameOverView>(g);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(g->getTimeLeft(), -1) << "the minute ran out: no bomb was caught";
    EXPECT_GT(g->getScore(), 10);
    EXPECT_EQ(labelOf(over, "coin"), std::to_string(g->getScore()));
    backAndRestart(over, g->getScore(), "jieshuiguo");
}

TEST_F(CoinGamePlay, FlickTheBottleOntoThreePlanksThenMiss) {
    toTheMap();
    RongPingZiView* g = startGame<RongPingZiView>("rongpingzi");
    ASSERT_NE(g, nullptr);
    RongPingZiData* data = RongPingZiData::getInstance();
    seconds(1.0);
    shot("rongpingzi-start");
    const float h = Director::getInstance()->getWinSize().height;
    const float gravity = 30.0f * h / 768.0f * RongPingZiView::kPtm;  // points per second squared
    for (int point = 1; point <= 3; ++point) {
        Node* bottle = g->getPingZi();
        QiaoView* plank = data->newPlank();
        ASSERT_TRUE(bottle && plank);
        // A quick flick: up at the speed that reaches twice the window's
        // height; aim sideways by the time it takes to come down on the plank.
        const float half = bottle->getContentSize().height * bottle->getScaleY() / 2;
        const float vy = 2 * h - half;
        const float rise = plank->getPositionY() + plank->getContentSize().height * plank->getScaleY() / 2 + half -
                           bottle->getPositionY();
        const float t = (vy + std::sqrt(vy * vy - 2 * gravity * rise)) / gravity;
        // It spins to the left: thrown to the right it tumbles on after it
        // lands, so a player learns to land it on the plank's near end.
        const float gap = plank->getPositionX() - bottle->getPositionX();
        const float w = plank->getContentSize().width * plank->getScaleX();
        const float aim = gap > 0 ? gap - 0.35f * w : gap;
        const float dx = aim / t;
        const Vec2 from(bottle->getPositionX(), 200);
        press(from, from + Vec2(dx, 0));
        for (int f = 0; f < 6 * 60 && data->getScore() < point && !data->getIsEnd(); ++f) frames(1);
        ASSERT_FALSE(data->getIsEnd()) << "landing " << point;
        ASSERT_EQ(data->getScore(), point);
        if (point == 2) shot("rongpingzi-play");
        seconds(0.6);  // the scene scrolls
    }
    // A slow push only lifts it a little: it comes down on the plank it left.
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, {300, 200});
    seconds(0.6);
    e->touchEnded(0, {300, 200});
    for (int f = 0; f < 3 * 60 && !data->getIsEnd(); ++f) frames(1);
    auto* over = panelOn<RongPingZiGameOverView>(g);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(labelOf(over, "score"), "3");
    EXPECT_EQ(labelOf(over, "coin"), "30");
    backAndRestart(over, 30, "rongpingzi");
}

}  // namespace
