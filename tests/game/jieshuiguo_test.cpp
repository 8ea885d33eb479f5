// Fruit catching through the real game: what counts as caught, one catch a
// check, a caught bomb, the basket dragged anywhere.
#include "MiniGameFixture.h"
#include "minigames/jieshuiguo/JieShuiGuoPanels.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/jieshuiguo/ShuiGuoView.h"

using namespace gametest;

namespace {

// Makes the falling objects predictable. The basket is parked off the left edge, held() finds an
// object of the wanted kind and stops it, place() puts it relative to the basket, and the game's
// own check then decides about it as time runs on.
class FruitCatch : public MiniGames {
protected:
    void SetUp() override {
        MiniGames::SetUp();
        g = startGame<JieShuiGuoView>("jieshuiguo");
        ASSERT_NE(g, nullptr);
        // Out of the way, so nothing is caught but what a test puts there.
        press(centreOf(g->basket()), Vec2(-400, centreOf(g->basket()).y));
    }
    // A falling object of the kind asked for, held still where the test puts it.
    ShuiGuoView* held(bool bomb) {
        // The kind cannot be asked for when adding, so objects are added until one fits, for 200
        // rounds at most; then the result is null and the caller has to check it. Only an object
        // with running actions is taken, which is why a second call does not return the one
        // already stopped.
        for (int i = 0; i < 200; ++i) {
            for (ShuiGuoView* f : g->liveFruit())
                if (f->getIsZhaDan() == bomb && f->getNumberOfRunningActions() > 0) {
                    f->stopAllActions();
                    return f;
                }
            g->onAddShuiGuo();
        }
        return nullptr;
    }
    // Puts an object's centre at a point given from the basket's origin, in
    // screen points.
    void place(ShuiGuoView* f, const Vec2& fromBasket) {
        Node* b = g->basket();
        // Goes through world space because the basket and the object need not share a parent.
        const Vec2 origin = b->getParent()->convertToWorldSpace(b->getPosition());
        f->setPosition(f->getParent()->convertToNodeSpace(origin + fromBasket));
    }
    void basketTo(float x) {
        // Grabbed at its centre, the basket ends with its centre at x.
        const Vec2 b = centreOf(g->basket());
        press(b, Vec2(x, b.y));
    }
    // Compares pointers without reading through f, so it can be asked about an object that has
    // left the list.
    bool live(ShuiGuoView* f) {
        return std::find(g->liveFruit().begin(), g->liveFruit().end(), f) != g->liveFruit().end();
    }
    JieShuiGuoView* g = nullptr;
};

TEST_F(FruitCatch, AFruitBelowTheBasketsMiddleIsNotCaughtThoughItOverlapsIt) {
    basketTo(512);
    ShuiGuoView* f = held(false);
    ASSERT_NE(f, nullptr);
    place(f, {0, -20});
    // Long enough for more than one check, so the fruit was passed over and not merely missed in
    // time.
    seconds(0.3);
    EXPECT_TRUE(live(f)) << "below the origin: it falls on past the basket";
    EXPECT_EQ(g->getScore(), 0);
    place(f, {0, 20});
    seconds(0.15);
    EXPECT_FALSE(live(f));
    EXPECT_EQ(g->getScore(), 1);
    EXPECT_EQ(labelOf(g, "score"), "1");
    EXPECT_EQ(effectsPlayed().back(), "minigame/jieshuiguo/jieshuiguo.mp3");
    EXPECT_EQ(f->getChildrenCount(), 0u) << "its picture went into the basket";
}

TEST_F(FruitCatch, OfTwoInTheBasketOnlyTheFirstIsCaughtEachCheck) {
    basketTo(512);
    // Walks a copy, since a dying fruit may leave the list during the loop.
    for (ShuiGuoView* f : std::vector<ShuiGuoView*>(g->liveFruit())) f->onDied();
    ShuiGuoView* first = held(false);
    ShuiGuoView* second = held(false);
    ASSERT_TRUE(first && second && first != second);
    seconds(0.1);  // a check on whatever is on its way
    place(first, {-20, 30});
    place(second, {20, 30});
    // Stops on the very frame the first one goes, before the next check can take the second. Seven
    // frames are about 0.117 s, a little more than the 0.1 s between checks.
    for (int f = 0; f < 7 && live(first); ++f) frames(1);
    ASSERT_FALSE(live(first));
    EXPECT_TRUE(live(second)) << "one catch a check";
    EXPECT_EQ(g->getScore(), 1);
    seconds(0.1);
    EXPECT_FALSE(live(second));
    EXPECT_EQ(g->getScore(), 2);
}

TEST_F(FruitCatch, ACaughtBombEndsTheGameAtOnceAndThePanelComesAfterPointOne) {
    basketTo(512);
    ShuiGuoView* fruit = held(false);
    ASSERT_NE(fruit, nullptr);
    place(fruit, {0, 30});
    seconds(0.15);
    ASSERT_EQ(g->getScore(), 1);
    ShuiGuoView* bomb = held(true);
    ASSERT_NE(bomb, nullptr);
    place(bomb, {0, 30});
    for (int f = 0; f < 7 && !g->isOver(); ++f) frames(1);
    ASSERT_TRUE(g->isOver());
    EXPECT_EQ(effectsPlayed().back(), "minigame/jieshuiguo/zhadan.mp3");
    // The loop above stopped on the frame the game ended, so the panel's delay has only just
    // begun.
    EXPECT_EQ(panelOn<JieShuiGuoGameOverView>(g), nullptr);
    seconds(0.1);
    auto* over = panelOn<JieShuiGuoGameOverView>(g);
    ASSERT_NE(over, nullptr);
    // Still the one fruit's point: the bomb added nothing.
    EXPECT_EQ(labelOf(over, "score"), "1");
    EXPECT_EQ(labelOf(over, "coin"), "1");
    shot("jieshuiguo-gameover");
}

TEST_F(FruitCatch, TheBasketGoesOffScreenButNotAfterTheEnd) {
    const float y = centreOf(g->basket()).y;
    EXPECT_LT(centreOf(g->basket()).x, -300) << "dragged wholly off the left edge";
    basketTo(2000);
    EXPECT_GT(centreOf(g->basket()).x, 1900);
    basketTo(300);
    EXPECT_NEAR(centreOf(g->basket()).x, 300, 1);
    EXPECT_NEAR(centreOf(g->basket()).y, y, 1e-3) << "only across";
    g->onAddShuiGuo();
    ShuiGuoView* falling = g->liveFruit().back();
    ShuiGuoView* bomb = held(true);
    ASSERT_NE(bomb, nullptr);
    place(bomb, {0, 30});
    for (int f = 0; f < 7 && !g->isOver(); ++f) frames(1);
    ASSERT_TRUE(g->isOver());
    ASSERT_EQ(panelOn<JieShuiGuoGameOverView>(g), nullptr) << "before the panel covers the game";
    // The touch goes straight to the dispatcher with no frame in between, so the panel due 0.1 s
    // after the end cannot appear and take it.
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, centreOf(g->basket()));
    e->touchMoved(0, Vec2(700, y));
    e->touchEnded(0, Vec2(700, y));
    EXPECT_NEAR(centreOf(g->basket()).x, 300, 1) << "the basket stays put after the end";
    const Vec2 at = falling->getPosition();
    seconds(1.0);
    EXPECT_EQ(falling->getPosition(), at) << "frozen in the air";
}

TEST_F(FruitCatch, PauseFreezesTheFruitAndTheClockUntilGoOn) {
    seconds(0.5);
    ASSERT_FALSE(g->liveFruit().empty());
    ShuiGuoView* f = g->liveFruit().front();
    tapPause(g);
    auto* panel = panelOn<JieShuiGuoPauseView>(g);
    ASSERT_NE(panel, nullptr);
    // Position and clock are read once the panel is up, so the time it took to open does not count
    // as movement.
    const Vec2 at = f->getPosition();
    const std::string clock = labelOf(g, "shijian");
    seconds(2.0);
    shot("jieshuiguo-pause");
    EXPECT_EQ(f->getPosition(), at);
    EXPECT_EQ(labelOf(g, "shijian"), clock);
    tapPanel(panel, "goon");
    seconds(1.0);
    EXPECT_NE(f->getPosition(), at);
    EXPECT_NE(labelOf(g, "shijian"), clock);
}

}  // namespace
