/*
 * Tries the lemur's treatment one tool at a time, mostly for what happens when a tool is let go
 * early, used too long or picked up out of turn. The fixture stops at the tweezers, and jumpTo()
 * moves the care straight to a later tool. A test then takes a Finger for that step, presses on
 * the tool in the tray, works on the target and lets go. Several results are settled only on
 * release, so where up() stands among the checks matters.
 */
#include <algorithm>

#include "RareFixture.h"

using namespace gametest;

namespace {

// The lemur's first aid, past the greeting, the tweezers in.
class RareLemur : public RareHall {
protected:
    void SetUp() override {
        RareHall::SetUp();
        lemur = choose<ZhenXiHuHouView>(hall, "huhou");
        ASSERT_NE(lemur, nullptr);
        ASSERT_TRUE(closeKeeper(lemur));
        ASSERT_EQ(lemur->getStep(), HUHOU_STEP_NIEZI);
        tray = lemur->getTray();
        // The tray gets the same 1.2 seconds here as in jumpTo() before a tool is touched.
        seconds(1.2);
    }
    // The joined path is a temporary that lives until the full expression ends, which covers the
    // call to part().
    Node* tool(const char* name) { return part(tray, (std::string("tool/tool1/") + name).c_str()); }
    // The tip comes from the tray's own tool table, so the tests follow if a tool's tip is moved.
    // The step given must be the one the care is on.
    Finger with(int step) { return finger(tray, ZhenXiHuHouToolView::toolOf(step)->tip); }
    // Straight to a later tool: the play from launch uses them all in turn.
    void jumpTo(int step) {
        lemur->changeStep(step);
        seconds(1.2);
    }
    float bar() { return dynamic_cast<ProgressBar*>(part(lemur, "jindutiao/bar"))->getPercentage(); }
    ZhenXiHuHouView* lemur = nullptr;
    ZhenXiHuHouToolView* tray = nullptr;
};

TEST_F(RareLemur, AThornLetGoBeforeThePlateGoesBackOnTheLemurAndThePlateSlidesAway) {
    // Child pointers are kept for the whole test because the same thorn is lifted, dropped and
    // lifted again.
    Node* thorn = part(lemur, "huaci")->getChildren().front();
    Node* plate = part(lemur, "panzi");
    Finger f = with(HUHOU_STEP_NIEZI);
    f.down(centreOf(tool("niezi")));
    EXPECT_TRUE(plate->isVisible()) << "the plate comes in with the tweezers";
    f.work(centreOf(thorn), 6);
    EXPECT_EQ(thorn->getOpacity(), NODE_HIDDEN) << "in the tweezers";
    EXPECT_EQ(tray->getDropingView()->getPicturePath(), ZhenXiHuHouToolView::kClosedTweezers);
    EXPECT_EQ(countOf(effectsPlayed(), "jiandao.mp3"), 1);
    // Moves away from the plate before letting go, which is what makes the release count as a
    // miss.
    f.moveFinger({120, 600});
    f.up();
    EXPECT_EQ(thorn->getOpacity(), NODE_ACTIVE);
    EXPECT_TRUE(thorn->isVisible());
    // The thorn is back at once on release, but the plate needs a moment to slide off.
    seconds(0.4);
    EXPECT_FALSE(plate->isVisible()) << "slid away";
    EXPECT_EQ(lemur->getStep(), HUHOU_STEP_NIEZI);
    Finger again = with(HUHOU_STEP_NIEZI);
    again.down(centreOf(tool("niezi")));
    EXPECT_TRUE(plate->isVisible()) << "and in again on the next pick-up";
    again.work(centreOf(thorn), 6);
    again.work(centreOf(plate), 6);
    EXPECT_FALSE(thorn->isVisible()) << "in the plate";
    EXPECT_EQ(countOf(effectsPlayed(), "ert_4/rupanzi.mp3"), 1);
    again.up();
}

TEST_F(RareLemur, OnlyTheToolOfTheStepCanBeLifted) {
    for (const char* later : {"chuangketie", "bingdai", "yaogao", "yanyaoshui"}) {
        press(centreOf(tool(later)), {400, 300});
        EXPECT_EQ(tray->getDropingView(), nullptr) << later;
    }
    EXPECT_EQ(lemur->getStep(), HUHOU_STEP_NIEZI);
    for (Node* thorn : part(lemur, "huaci")->getChildren()) EXPECT_EQ(thorn->getOpacity(), NODE_ACTIVE);
}

TEST_F(RareLemur, TheIcePackLeavesAClearedBumpAloneAndItsBarNeverPassesAHundred) {
    jumpTo(HUHOU_STEP_BINGDAI);
    // A copy of the pointers, so bumps[0] and bumps[1] stay the same two nodes throughout.
    const std::vector<Node*> bumps(part(lemur, "bao")->getChildren().begin(), part(lemur, "bao")->getChildren().end());
    ASSERT_EQ(bumps.size(), 2u);
    Finger f = with(HUHOU_STEP_BINGDAI);
    f.down(centreOf(tool("bingdai")));
    EXPECT_TRUE(part(lemur, "jindutiao")->isVisible());
    EXPECT_FALSE(SoundManager::getInstance()->getLoopList().empty()) << "the cold hiss loops while held";
    float highest = 0;
    // Strokes alternate between 6 left and 6 right of the centre, so the pack keeps moving. The
    // bar is sampled after each stroke, because an overshoot that was later corrected would not
    // show in the final reading.
    auto rub = [&](Node* bump, int times) {
        for (int i = 0; i < times; ++i) {
            f.work(centreOf(bump) + Vec2(i % 2 ? 6.0f : -6.0f, 0));
            highest = std::max(highest, bar());
        }
    };
    rub(bumps[0], 40);
    EXPECT_EQ(bumps[0]->getOpacity(), 0);
    // Two bumps share the bar equally: one cleared gives 50, ten more strokes on it still give 50,
    // and the second brings it to 100.
    EXPECT_FLOAT_EQ(bar(), 50);
    rub(bumps[0], 10);
    EXPECT_EQ(bumps[0]->getOpacity(), 0);
    EXPECT_FLOAT_EQ(bar(), 50) << "a cleared bump changes nothing";
    rub(bumps[1], 40);
    EXPECT_FLOAT_EQ(bar(), 100);
    EXPECT_LE(highest, 100.0f);
    f.up();
    EXPECT_TRUE(SoundManager::getInstance()->getLoopList().empty());
    EXPECT_EQ(lemur->getStep(), HUHOU_STEP_YAOGAO);
    // Both tools use the same bar node, so it has to be emptied when the step changes.
    EXPECT_FLOAT_EQ(bar(), 0) << "the ointment starts its own bar";
}

TEST_F(RareLemur, EyeDropsLetGoAwayFromTheEyeKeepTheStep) {
    jumpTo(HUHOU_STEP_YANYAOSHUI);
    Node* eye = part(lemur, "yanjing_hong");
    Finger f = with(HUHOU_STEP_YANYAOSHUI);
    f.down(centreOf(tool("yanyaoshui")));
    // Lets the drops go at a point away from the bottle's mark by the eye, so the step must not
    // advance.
    f.work({250, 300}, 6);
    f.up();
    EXPECT_EQ(lemur->getStep(), HUHOU_STEP_YANYAOSHUI);
    EXPECT_EQ(eye->getOpacity(), NODE_ACTIVE);
    EXPECT_TRUE(isActive(tool("yanyaoshui"))) << "not used up";
    Finger again = with(HUHOU_STEP_YANYAOSHUI);
    again.down(centreOf(tool("yanyaoshui")));
    again.work(centreOf(part(lemur, "yanyaoshui_ping")), 6);
    again.up();
    EXPECT_EQ(lemur->getStep(), HUHOU_STEP_DONE);
    // The step changes on release, while the red takes longer to fade, so the eye is read only
    // after this wait.
    seconds(1.6);
    EXPECT_EQ(eye->getOpacity(), 0) << "the red has gone";
    EXPECT_FALSE(part(lemur, "yanyaoshui_ping")->isVisible());
}

}  // namespace
