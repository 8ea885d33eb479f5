// The bottle game through the real game and its Box2D world: the flick, what
// it ignores, how a throw ends, the themes, the pause.
#include <cmath>

#include "MiniGameFixture.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/QiaoView.h"
#include "minigames/rongpingzi/RongPingZiPanels.h"
#include "minigames/rongpingzi/RongPingZiView.h"

using namespace gametest;

namespace {

class BottleGame : public MiniGames {
protected:
    // startGame must succeed before seconds() is of any use, and a fatal failure in SetUp keeps
    // the test body from running with a null g.
    void SetUp() override {
        MiniGames::SetUp();
        g = startGame<RongPingZiView>("rongpingzi");
        ASSERT_NE(g, nullptr);
        seconds(1.0);  // the opening scroll is over
    }
    RongPingZiData* data() { return RongPingZiData::getInstance(); }
    // Box2D works in metres, so this is metres a second; multiply by kPtm to compare it with node
    // positions and window heights.
    b2Vec2 velocity() { return g->getPingZiBody()->GetLinearVelocity(); }
    // One flick, the finger held for the given seconds.
    void flick(float dx, double held = 1.0 / 60) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        const Vec2 from(120, 500);  // clear of the buttons of every panel
        e->touchBegan(0, from);
        seconds(held);
        e->touchEnded(0, from + Vec2(dx, 0));
    }
    // A quick flick that comes down on the new plank (see the play test).
    void flickOntoTheNewPlank() {
        PingZiView* bottle = g->getPingZi();
        QiaoView* plank = data()->newPlank();
        const float h = Director::getInstance()->getWinSize().height;
        const float gravity = 30.0f * h / 768.0f * RongPingZiView::kPtm;
        // The node's position is taken as the bottle's middle, so half its height is needed to
        // work out where it rests on a plank.
        const float half = bottle->getContentSize().height * bottle->getScaleY() / 2;
        const float vy = 2 * h - half;
        const float rise = plank->getPositionY() + plank->getContentSize().height * plank->getScaleY() / 2 + half -
                           bottle->getPositionY();
        // Solves vy * t - gravity * t * t / 2 = rise for t. The plus sign picks the later of the
        // two moments at that height, when the bottle is on its way down onto the plank.
        const float t = (vy + std::sqrt(vy * vy - 2 * gravity * rise)) / gravity;
        const float gap = plank->getPositionX() - bottle->getPositionX();
        const float w = plank->getContentSize().width * plank->getScaleX();
        // Distance over flight time gives the speed across, in points a second. For a plank to the
        // right the aim is 0.35 of its width short of the middle: a gap of 400, a width of 200 and
        // a flight of one second give 400 - 70 = 330. For one to the left the aim is the middle.
        flick((gap > 0 ? gap - 0.35f * w : gap) / t);
    }
    // Counts over the whole list of effects, so a test that wants one stretch of play compares the
    // count before and after.
    int played(const char* sound) {
        int n = 0;
        for (const std::string& s : effectsPlayed()) n += s == sound;
        return n;
    }
    int landings() { return played("minigame/rongpingzi/luodi.mp3"); }
    // Steps until a new landing sound, the end of the game or three seconds, whichever is first.
    // It does not report which, so callers check getIsEnd() or landings() afterwards.
    void untilLanded() {
        const int before = landings();
        for (int f = 0; f < 3 * 60 && landings() == before && !data()->getIsEnd(); ++f) frames(1);
    }
    RongPingZiView* g = nullptr;
};

// A quick flick aims at twice the window's height, a slow one at the
// window's height; the same sideways push gives both the same speed across.
TEST_F(BottleGame, AQuickFlickAimsTwiceAsHighAsASlowOne) {
    const float h = Director::getInstance()->getWinSize().height;
    const float half = g->getPingZi()->getContentSize().height * g->getPingZi()->getScaleY() / 2;
    flick(68);
    const b2Vec2 quick = velocity();
    EXPECT_NEAR(quick.x, 1.0f, 1e-3) << "68 points across: a metre a second";
    // The launch speed in points is twice the window's height less half the bottle: on a window
    // 768 high, 1536 - half.
    EXPECT_NEAR(quick.y * RongPingZiView::kPtm + half, 2 * h, 0.5f);
    // Pi radians a second, half a turn each second.
    EXPECT_NEAR(g->getPingZiBody()->GetAngularVelocity(), 3.14159f, 1e-3);
    float top = 0;
    for (int f = 0; f < 60; ++f, frames(1)) top = std::max(top, g->getPingZi()->getPositionY());
    EXPECT_GT(top, data()->newPlank()->getPositionY() + 100) << "high over the new plank";
}

TEST_F(BottleGame, ASlowFlickOnlyHopsAndComesBackDownOnItsPlank) {
    const float h = Director::getInstance()->getWinSize().height;
    const float half = g->getPingZi()->getContentSize().height * g->getPingZi()->getScaleY() / 2;
    const float start = g->getPingZi()->getPositionY();
    // Held a tenth of a second past the limit, so it counts as slow; the push across is the same
    // 68 points as in the quick test.
    flick(68, RongPingZiView::kQuickFlick + 0.1);
    const b2Vec2 slow = velocity();
    EXPECT_NEAR(slow.x, 1.0f, 1e-3);
    EXPECT_NEAR(slow.y * RongPingZiView::kPtm + half, h, 0.5f);
    float top = 0;
    for (int f = 0; f < 3 * 60 && !data()->getIsEnd(); ++f, frames(1)) top = std::max(top, g->getPingZi()->getPositionY());
    EXPECT_LT(top, data()->newPlank()->getPositionY()) << "nowhere near the new plank";
    EXPECT_GT(top, start + 50);
    EXPECT_TRUE(data()->getIsEnd()) << "it came down on the plank it left";
    EXPECT_EQ(data()->getScore(), 0);
}

TEST_F(BottleGame, FlicksWhileScrollingDuringAThrowOrAfterTheEndDoNothing) {
    flickOntoTheNewPlank();
    const b2Vec2 thrown = velocity();
    frames(2);
    // A flick the other way: had it been taken, the speed across would have changed sign.
    flick(-300);
    EXPECT_NEAR(velocity().x, thrown.x, 1e-3) << "no second flick in the air";
    for (int f = 0; f < 6 * 60 && data()->getScore() == 0 && !data()->getIsEnd(); ++f) frames(1);
    ASSERT_EQ(data()->getScore(), 1);
    ASSERT_TRUE(data()->getIsPause()) << "the scene scrolls";
    // Counted after the scoring throw and before the flick during the scroll, so the total at the
    // end shows which later flicks were accepted.
    const int flicks = played("minigame/rongpingzi/rong.mp3");
    flick(100);
    EXPECT_NEAR(velocity().y, 0, 0.5f) << "still while the scene scrolls";
    seconds(0.5);
    // The scroll is over and this flick is accepted. With no push across, the bottle comes down on
    // the plank it stands on, which ends the game.
    flick(0, 0.6);
    for (int f = 0; f < 3 * 60 && !data()->getIsEnd(); ++f) frames(1);
    ASSERT_TRUE(data()->getIsEnd());
    const b2Vec2 still = velocity();
    flick(200);
    EXPECT_EQ(velocity().x, still.x);
    EXPECT_EQ(played("minigame/rongpingzi/rong.mp3"), flicks + 1)
        << "only the flick between the scroll and the end";
}

TEST_F(BottleGame, BackOntoTheOldPlankAfterTouchingTheNewOneEndsTheGame) {
    // Fetched before the throw, while the front of the list is still the plank the bottle stands
    // on.
    QiaoView* old = data()->planks().front();
    flickOntoTheNewPlank();
    untilLanded();
    ASSERT_FALSE(data()->getIsEnd());
    ASSERT_EQ(landings(), 1) << "the landing sound played";
    // It bounces off and drops back down onto the plank it came from.
    b2Body* body = g->getPingZiBody();
    // Puts the body upright 90 points above the old plank, converted to metres. SetTransform
    // leaves the velocity as it was, so the downward speed is set separately.
    body->SetTransform(b2Vec2(old->getPositionX() / RongPingZiView::kPtm,
                              (old->getPositionY() + 90) / RongPingZiView::kPtm),
                       0);
    body->SetLinearVelocity(b2Vec2(0, -3));
    for (int f = 0; f < 60 && !data()->getIsEnd(); ++f) frames(1);
    EXPECT_TRUE(data()->getIsEnd());
    EXPECT_EQ(landings(), 2);
    // Long enough for the game-over panel to come up, and for a point from the first touch to have
    // shown itself if it were still to come.
    seconds(2.5);
    EXPECT_EQ(data()->getScore(), 0) << "the first touch of the new plank scores nothing";
    auto* over = panelOn<RongPingZiGameOverView>(g);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(labelOf(over, "coin"), "0");
}

TEST_F(BottleGame, RollingOffTheNewPlankWithinTwoSecondsEndsTheGame) {
    flickOntoTheNewPlank();
    untilLanded();
    ASSERT_FALSE(data()->getIsEnd());
    // Leaves the bottle on the plank for part of the two seconds it has to stay there before the
    // push sends it off.
    seconds(0.5);
    g->getPingZiBody()->SetLinearVelocity(b2Vec2(12, 2));  // it rolls away to the right
    for (int f = 0; f < 2 * 60 && !data()->getIsEnd(); ++f) frames(1);
    EXPECT_TRUE(data()->getIsEnd());
    seconds(2.0);
    EXPECT_EQ(data()->getScore(), 0);
}

TEST_F(BottleGame, EachGamePicksItsThemeAndKeepsIt) {
    std::set<int> seen;
    for (int round = 0; round < 8; ++round) {
        const int style = data()->getUiStyle();
        seen.insert(style);
        // Each background child carries its theme number as its tag, so exactly those with the
        // current style may be visible.
        for (Node* t : g->getUIBgNode()->getChildren()) EXPECT_EQ(t->isVisible(), t->getTag() == style);
        const std::string suffix = "_" + std::to_string(style) + ".png";
        for (QiaoView* p : data()->planks())
            EXPECT_TRUE(showing(dynamic_cast<Sprite*>(p->getChildByName("tiaoban")), suffix.c_str())) << round;
        // One round is played on to a point, to see that the planks present after the scroll still
        // use the same theme. The other rounds go straight to the end.
        if (round == 0) {
            flickOntoTheNewPlank();
            for (int f = 0; f < 6 * 60 && data()->getScore() == 0 && !data()->getIsEnd(); ++f) frames(1);
            seconds(0.6);
            EXPECT_EQ(data()->getUiStyle(), style) << "the same theme after a point";
            for (QiaoView* p : data()->planks())
                EXPECT_TRUE(showing(dynamic_cast<Sprite*>(p->getChildByName("tiaoban")), suffix.c_str()));
            shot("rongpingzi-theme");
        }
        flick(0, 0.6);
        for (int f = 0; f < 4 * 60 && !panelOn<RongPingZiGameOverView>(g); ++f) frames(1);
        ASSERT_NE(panelOn<RongPingZiGameOverView>(g), nullptr);
        tapPanel(panelOn<RongPingZiGameOverView>(g), "again");
        // "again" starts a new game, so g has to be fetched anew before data from the next round
        // is read through it.
        g = game<RongPingZiView>();
        ASSERT_NE(g, nullptr);
        seconds(1.0);
    }
    EXPECT_GT(seen.size(), 1u) << "eight games, one theme";
}

TEST_F(BottleGame, TheWorldKeepsRunningUnderThePausePanel) {
    flickOntoTheNewPlank();
    frames(2);
    tapPause(g);
    auto* panel = panelOn<RongPingZiPauseView>(g);
    ASSERT_NE(panel, nullptr);
    // Taken once the panel is already up, so any change afterwards happened under it.
    const Vec2 at = g->getPingZi()->getPosition();
    seconds(0.3);
    shot("rongpingzi-pause");
    EXPECT_NE(g->getPingZi()->getPosition(), at) << "still flying";
    for (int f = 0; f < 5 * 60 && data()->getScore() == 0 && !data()->getIsEnd(); ++f) frames(1);
    // getIsEnd() adds 0 or 1 to the score, so the sum is nonzero if the bottle either scored or
    // ended the game.
    EXPECT_NE(data()->getScore() + data()->getIsEnd(), 0) << "it landed or fell, pause or not";
    tapPanel(panel, "goon");
    EXPECT_EQ(panelOn<RongPingZiPauseView>(g), nullptr);
}

}  // namespace
