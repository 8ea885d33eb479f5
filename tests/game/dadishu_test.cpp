// Whack-a-mole through the real game: moles and bombs in their holes, the
// hammer, the "+1", the minute on the clock.
#include "MiniGameFixture.h"
#include "minigames/dishu/DaDiShuPanels.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/dishu/DiShuView.h"

using namespace gametest;

namespace {

class WhackAMole : public MiniGames {
protected:
    void SetUp() override {
        MiniGames::SetUp();
        g = startGame<DaDiShuView>("dadishu");
        ASSERT_NE(g, nullptr);
    }
    std::string clock() { return labelOf(g, "shijian"); }
    // A live mole (or bomb) that has come up out of its hole.
    DiShuView* up(bool bomb) {
        // Steps frame by frame, for at most 1800 frames, and stops at the first mole of the wanted
        // kind that has not been hit and whose picture has risen to 79 or more. On a timeout the
        // result is null, which callers must check.
        for (int f = 0; f < 30 * 60; ++f) {
            for (DiShuView* m : g->liveMoles())
                if (m->getIsZhaDan() == bomb && !m->getIsDied() && m->picture()->getPositionY() >= 79) return m;
            frames(1);
        }
        return nullptr;
    }
    int count(const char* picture) {
        int n = 0;
        // Looks at the direct children of the UI node, where the hammer and the "+1" appear;
        // pictures nested inside the holes are not counted.
        for (Node* c : g->getUINode()->getChildren()) n += showing(dynamic_cast<Sprite*>(c), picture);
        return n;
    }
    DaDiShuView* g = nullptr;
};

TEST_F(WhackAMole, TheClockReadsOneMinuteAndTheGameEndsASecondAfterZero) {
    EXPECT_EQ(clock(), "01:00");
    EXPECT_FALSE(g->liveMoles().empty()) << "the first moles come out at once";
    seconds(1.0);
    EXPECT_EQ(clock(), "00:59");
    // 1.0 + 59.0 s bring the clock to zero at 60 s; the game ends at 61 s and the panel is up at
    // 61.1 s.
    seconds(59.0);
    EXPECT_EQ(clock(), "00:00");
    EXPECT_FALSE(g->isOver());
    seconds(1.0);
    EXPECT_TRUE(g->isOver());
    EXPECT_EQ(effectsPlayed().back(), "minigame/dishu/guoguan.mp3");
    EXPECT_EQ(panelOn<DaDiShuGameOverView>(g), nullptr) << "the panel comes 0.1 s later";
    seconds(0.1);
    EXPECT_NE(panelOn<DaDiShuGameOverView>(g), nullptr);
}

TEST_F(WhackAMole, TenHolesFullTakeNoMoreUntilOneIsFree) {
    while (g->liveMoles().size() < 10) g->onAddDiShu();
    // One call more with every hole taken must be dropped, not put a second mole into a hole.
    g->onAddDiShu();
    EXPECT_EQ(g->liveMoles().size(), 10u);
    for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(g->hole(n)->getChildrenCount(), 1u) << "hole " << n;
        EXPECT_EQ(dynamic_cast<DiShuView*>(g->hole(n)->getChildren().front())->getDiShuPos(), n);
    }
    seconds(0.3);
    shot("dadishu-ten-holes");
    seconds(1.5);  // every one of them has gone back down
    EXPECT_LT(g->liveMoles().size(), 10u);
    g->onAddDiShu();
    EXPECT_FALSE(g->liveMoles().empty());
}

TEST_F(WhackAMole, AHitMoleScoresAfterPointThreeSecondsAndCannotBeHitAgain) {
    DiShuView* mole = up(false);
    ASSERT_NE(mole, nullptr);
    // Kept from before the hit, so that the second tap lands on the same spot.
    const Vec2 at = centreOf(mole->picture());
    tap(at);
    EXPECT_TRUE(mole->getIsDied());
    EXPECT_EQ(count("dishu/plus"), 1);
    EXPECT_EQ(count("dadishu1"), 1) << "the hammer";
    EXPECT_EQ(g->getScore(), 0) << "the point comes with the bonk";
    tap(at);
    EXPECT_EQ(count("dadishu1"), 1) << "no second hammer on a hit mole";
    seconds(0.3);
    EXPECT_EQ(g->getScore(), 1);
    EXPECT_EQ(labelOf(g, "score"), "1");
    EXPECT_EQ(effectsPlayed().back(), "minigame/dishu/dadishu.mp3");
    // A point from the second tap would come 0.3 s after it, so by now it would have been counted.
    seconds(0.5);
    EXPECT_EQ(g->getScore(), 1);
    EXPECT_EQ(count("dishu/plus"), 0) << "the pop is gone";
}

TEST_F(WhackAMole, ABombShowsTheHammerButNoPointAndEndsTheGamePointThreeSecondsLater) {
    DiShuView* bomb = up(true);
    ASSERT_NE(bomb, nullptr);
    const int score = g->getScore();
    tap(centreOf(bomb->picture()));
    EXPECT_EQ(count("dadishu1"), 1);
    EXPECT_EQ(count("dishu/plus"), 0);
    // Counted from the tap: still running at 0.2 s, over at 0.3 s, the panel up by 0.4 s.
    seconds(0.2);
    EXPECT_FALSE(g->isOver());
    seconds(0.1);
    EXPECT_TRUE(g->isOver());
    EXPECT_EQ(g->getScore(), score);
    seconds(0.1);
    auto* over = panelOn<DaDiShuGameOverView>(g);
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(labelOf(over, "score"), std::to_string(score));
}

TEST_F(WhackAMole, TapsAfterTheEndDoNothing) {
    while (g->liveMoles().size() < 10) g->onAddDiShu();
    // The holes are filled first so that, besides the bomb, there are moles left to tap when the
    // game is over.
    DiShuView* bomb = up(true);
    ASSERT_NE(bomb, nullptr);
    tap(centreOf(bomb->picture()));
    // Single frames, so the loop stops on the frame that ends the game, within the 0.1 s before
    // the panel opens.
    for (int f = 0; f < 60 && !g->isOver(); ++f) frames(1);
    ASSERT_TRUE(g->isOver());
    ASSERT_EQ(panelOn<DaDiShuGameOverView>(g), nullptr) << "before the panel covers the holes";
    ASSERT_EQ(count("dadishu1"), 0);
    int tapped = 0;
    for (DiShuView* m : g->liveMoles())
        if (!m->getIsDied() && !m->getIsZhaDan()) {
            // Sent straight to the dispatcher with no wait in the loop, so the panel does not get
            // time to open between two taps.
            Director::getInstance()->getEventDispatcher()->touchBegan(0, centreOf(m->picture()));
            Director::getInstance()->getEventDispatcher()->touchEnded(0, centreOf(m->picture()));
            ++tapped;
        }
    // With no mole tapped, the checks below would hold for nothing.
    ASSERT_GT(tapped, 0);
    EXPECT_EQ(count("dadishu1"), 0);
    // The bomb that ended the game may still be listed as hit, so bombs are left out.
    for (DiShuView* m : g->liveMoles()) EXPECT_FALSE(m->getIsDied() && !m->getIsZhaDan());
    seconds(0.5);
    EXPECT_EQ(g->getScore(), 0);
}

TEST_F(WhackAMole, PauseFreezesTheClockAndTheMolesUntilGoOn) {
    seconds(0.1);
    ASSERT_FALSE(g->liveMoles().empty());
    DiShuView* mole = g->liveMoles().front();
    tapPause(g);
    auto* panel = panelOn<DaDiShuPauseView>(g);
    ASSERT_NE(panel, nullptr);
    // Height and clock are read once the pause panel is up; neither may change at all over the
    // next 3 s.
    const float y = mole->picture()->getPositionY();
    const std::string before = clock();
    seconds(3.0);
    shot("dadishu-pause");
    EXPECT_EQ(clock(), before);
    EXPECT_EQ(mole->picture()->getPositionY(), y);
    tapPanel(panel, "goon");
    EXPECT_EQ(panelOn<DaDiShuPauseView>(g), nullptr);
    seconds(1.0);
    EXPECT_NE(clock(), before);
    EXPECT_NE(mole->picture()->getPositionY(), y);
}

}  // namespace
