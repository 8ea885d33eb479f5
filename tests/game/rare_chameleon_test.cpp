/*
 * Drives the bug hunt with synthetic touches and stepped frames, and checks catching, colour
 * matching, the win and the time-out. The fixture opens the hunt from the hall, closes the
 * greeting and stops at the countdown; go() then starts play, so anything to be tried over the
 * countdown must come before it. Helpers read bugs, groups and the tail from the live scene,
 * because they shift between frames. A bug's opacity doubles as its state, which is how a
 * catchable bug is told from a caught or fleeing one.
 */
#include "RareFixture.h"
#include "fx/ParManager.h"

using namespace gametest;

namespace {

// The chameleon's hunt, past the greeting and the countdown: the bugs fly.
class RareHunt : public RareHall {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use hunt and tray
    // without testing them again.
    void SetUp() override {
        RareHall::SetUp();
        hunt = choose<ZhenXiBianSeLongView>(hall, "bianselong");
        ASSERT_NE(hunt, nullptr);
        tray = childView<ZhenXiBianSeLongToolView>(hunt);
        ASSERT_NE(tray, nullptr);
        ASSERT_TRUE(closeKeeper(hunt));
        ASSERT_EQ(hunt->getStep(), BIANSELONG_STEP_COUNTDOWN);
    }
    // Looks the countdown up afresh on each call, so it also works after a time-up, when a new
    // hunt begins. The 3.2 seconds run after the tap carry the hunt from the countdown into play.
    void go() {
        DaoJiShiView* countdown = childView<DaoJiShiView>(hunt);
        ASSERT_NE(countdown, nullptr);
        tap(centreOf(countdown->getUINode()->getChildByTag(4)));
        seconds(3.2);
        ASSERT_EQ(hunt->getStep(), BIANSELONG_STEP_PLAY);
    }
    // Copies the child pointers in scene order. Tests rely on that order: index 0 is the group
    // tagged 1 and index 1 the group tagged 2.
    std::vector<Node*> groups() {
        const auto& c = bgPart(hunt, "chongzi")->getChildren();
        return {c.begin(), c.end()};
    }
    // A place without children is skipped, so an index into the result need not be the index of a
    // place.
    static std::vector<Node*> bugsOf(Node* group) {
        std::vector<Node*> out;
        for (Node* place : group->getChildren())
            if (!place->getChildren().empty()) out.push_back(place->getChildren().front());
        return out;
    }
    static Vec2 spotOf(Node* bug) { return centreOf(bug->getChildByName("chongzi")); }
    // Groups and tail hang under different parents, so both are compared in world coordinates.
    float tailX() { return ParManager::worldPositionOf(part(hunt, "bianselong/weiba")).x; }
    // A swatch's tag is its colour number. The result is null for a colour the tray lacks, and
    // callers use it unchecked.
    Node* swatch(int colour) {
        for (Node* s : part(tray, "tool/yanse")->getChildren())
            if (s->getTag() == colour) return s;
        return nullptr;
    }
    // Runs the hunt until the group is this far left of the tail (and one check more).
    void waitPast(Node* group, float by) {
        // Steps single frames, at most 2700, so a group that never arrives cannot hang the run.
        // With by at 0 it stops on the first frame where the group is level with the tail or left
        // of it.
        for (int f = 0; f < 45 * 60 && ParManager::worldPositionOf(group).x > tailX() - by; ++f) frames(1);
        // The margin lets the hunt's own check run after the crossing, so opacities are read once
        // the bugs have reacted.
        seconds(ZhenXiBianSeLongView::kCheckSeconds + 0.6);
    }
    // A catchable bug well on screen, if any.
    Node* bugOnScreen() {
        // Returns the first match in scene order, not the nearest, and ignores colour. With the
        // tail at 300, a bug at x 450 is refused and one at 451 is taken, up to but not including
        // 980.
        for (Node* g : groups())
            for (Node* bug : bugsOf(g)) {
                const Vec2 at = spotOf(bug);
                if (bug->getOpacity() == NODE_ACTIVE && at.x > tailX() + 150 && at.x < 980 && at.y < 700) return bug;
            }
        return nullptr;
    }
    // Catches until the count reaches n, by tapping bugs as they come.
    void catchUpTo(int n) {
        // The count is read again on each turn, so a tap that catches nothing is simply followed
        // by another try. After 800 turns the loop gives up and the assertion below reports the
        // shortfall.
        for (int f = 0; hunt->getCatches() < n && f < 40 * 20; ++f) {
            if (Node* bug = bugOnScreen()) tap(spotOf(bug));
            else frames(3);
        }
        ASSERT_EQ(hunt->getCatches(), n);
    }
    ZhenXiBianSeLongView* hunt = nullptr;
    ZhenXiBianSeLongToolView* tray = nullptr;
};

TEST_F(RareHunt, ABugCaughtOrFleeingCannotBeTappedAgain) {
    go();
    catchUpTo(1);
    Node* caught = nullptr;
    for (Node* g : groups())
        for (Node* bug : bugsOf(g))
            if (bug->getOpacity() == NODE_CHOSEN) caught = bug;
    ASSERT_NE(caught, nullptr) << "the caught bug is on its way to the tongue";
    tap(spotOf(caught));
    EXPECT_EQ(hunt->getCatches(), 1);
    EXPECT_EQ(dynamic_cast<Label*>(part(hunt, "kuang/label"))->getString(), "1");
    // The second group is yellow; the chameleon is still green, so it flees.
    Node* yellow = groups()[1];
    // Pins the layout the rest of the test depends on: a group of the worn colour would never
    // flee.
    ASSERT_EQ(yellow->getTag(), 2);
    Node* fleeing = nullptr;
    // Going one frame at a time finds the bug partway through its fade, above 0 and below
    // NODE_ACTIVE, while there is still something to tap.
    for (int f = 0; f < 45 * 60 && !fleeing; ++f) {
        frames(1);
        for (Node* bug : bugsOf(yellow))
            if (bug->isVisible() && bug->getOpacity() > 0 && bug->getOpacity() < NODE_ACTIVE) fleeing = bug;
    }
    EXPECT_LE(ParManager::worldPositionOf(yellow).x, tailX()) << "only once it reaches the chameleon";
    ASSERT_NE(fleeing, nullptr);
    const int before = hunt->getCatches();
    tap(spotOf(fleeing));
    EXPECT_EQ(hunt->getCatches(), before);
}

// Both group numbers are zero-based indices into groups(). In the first row colour 1 is worn, so
// group 0 keeps its bugs and group 1 loses them; the second row swaps the two.
struct Wear {
    const char* name;
    int colour;     // what the chameleon wears as the first groups pass
    int passes;     // the group index that keeps its bugs
    int flees;      // the group index whose bugs fly off
};
constexpr Wear kWears[] = {
    {"GreenAsItStarts", 1, 0, 1},
    {"YellowFromTheSwatch", 2, 1, 0},
};

// WithParamInterface adds only the parameter, since RareHunt is already a test fixture and
// TestWithParam would bring in a second Test base.
class RareWear : public RareHunt, public ::testing::WithParamInterface<Wear> {};

TEST_P(RareWear, AGroupOfTheChameleonsOwnColourPassesUntouched) {
    const Wear& w = GetParam();
    go();
    if (w.colour != 1) tap(centreOf(swatch(w.colour)));
    ASSERT_EQ(hunt->getColour(), w.colour);
    ASSERT_EQ(groups()[w.passes]->getTag(), w.colour);
    ASSERT_NE(groups()[w.flees]->getTag(), w.colour);
    // The larger index is 1 in both rows, so the wait is for group 1, by which time group 0 has
    // gone by as well.
    waitPast(groups()[std::max(w.passes, w.flees)], 0);
    for (Node* bug : bugsOf(groups()[w.passes])) EXPECT_EQ(bug->getOpacity(), NODE_ACTIVE) << "still catchable";
    for (Node* bug : bugsOf(groups()[w.flees])) EXPECT_LT(bug->getOpacity(), NODE_CHOSEN) << "flown off";
    EXPECT_EQ(hunt->getCatches(), 0);
}

INSTANTIATE_TEST_SUITE_P(Colours, RareWear, ::testing::ValuesIn(kWears),
                         [](const ::testing::TestParamInfo<Wear>& row) { return std::string(row.param.name); });

TEST_F(RareHunt, TheTenthCatchWinsAtOnceAndStopsTheClock) {
    go();
    catchUpTo(ZhenXiBianSeLongView::kToWin - 1);
    EXPECT_EQ(hunt->getStep(), BIANSELONG_STEP_PLAY);
    Node* last = bugOnScreen();
    // No bug need be in the tapping window right after the previous catch, so up to 600 frames are
    // allowed for one to come.
    for (int f = 0; !last && f < 600; ++f) {
        frames(1);
        last = bugOnScreen();
    }
    ASSERT_NE(last, nullptr);
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    // The touch goes straight to the dispatcher with no frame stepped before the checks, so the
    // win must come from the touch itself and not from a later update.
    e->touchBegan(0, spotOf(last));
    e->touchEnded(0, spotOf(last));
    EXPECT_EQ(hunt->getStep(), BIANSELONG_STEP_WON) << "at once, on the tenth";
    EXPECT_EQ(part(hunt, "kuang")->getNumberOfRunningActions(), 0u) << "the 40 s clock is stopped";
    EXPECT_EQ(bgPart(hunt, "bj")->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(bgPart(hunt, "chongzi")->getNumberOfRunningActions(), 0u);
    // 45 seconds outlast the whole 40-second clock, so a timer left running would have brought the
    // time-up panel by now.
    seconds(45);
    EXPECT_EQ(hunt->getStep(), BIANSELONG_STEP_WON);
    EXPECT_EQ(childView<FailDuiHuaView>(hunt), nullptr);
    EXPECT_NE(childView<SuccessDuiHuaView>(hunt), nullptr);
    EXPECT_EQ(countOf(effectsPlayed(), "ert_1/shengli.mp3"), 1);
}

TEST_F(RareHunt, ASwatchChangesTheChameleonOnlyWhileTheHuntRuns) {
    auto* body = dynamic_cast<Sprite*>(part(hunt, "bianselong/shenti"));
    const std::string green = "dongwu/ert_bianselong/ert_st1.png";
    tap(centreOf(swatch(3)));  // over the countdown
    EXPECT_EQ(hunt->getColour(), 1);
    EXPECT_EQ(body->getPicturePath(), green);
    go();
    tap(centreOf(swatch(3)));
    EXPECT_EQ(hunt->getColour(), 3);
    EXPECT_EQ(body->getPicturePath(), "dongwu/ert_bianselong/ert_st3.png");
    // These parts must change together with the body when colour 3 is picked. The last two nodes
    // share one picture.
    const std::pair<const char*, std::string> parts[] = {
        {"bianselong/shenti/tou", "dongwu/ert_bianselong/ert_tou3.png"},
        {"bianselong/shenti/tou/yanpi", "dongwu/ert_bianselong/ert_biyan3.png"},
        {"bianselong/shenti/qianjiao1", "bsl/ert_qianjiao3_1.png"},
        {"bianselong/shenti/qianjiao1/qianjiao", "bsl/ert_qianjiao3_2.png"},
        {"bianselong/shenti/houjiao1", "bsl/ert_qianjiao3_3.png"},
        {"bianselong/shenti/houjiao1/houjiao", "bsl/ert_qianjiao3_4.png"},
        {"bianselong/houjiao2", "bsl/ert_houjiao3_2.png"},
        {"bianselong/qianjiao2", "bsl/ert_houjiao3_2.png"},
    };
    for (const auto& [path, picture] : parts) EXPECT_EQ(dynamic_cast<Sprite*>(part(hunt, path))->getPicturePath(), picture) << path;
    shot("rare-chameleon-blue");
    // The streamed message is evaluated only when the check fails, so front() is not called while
    // there are no failures.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(RareHunt, TimeUpShowsTheTryAgainPanelAndTheHuntStartsAfresh) {
    go();
    catchUpTo(2);
    // Colour 4 leaves a mark to look for after the restart, as the two catches do for the count.
    tap(centreOf(swatch(4)));
    // Part of the clock is already spent, so waiting its full length is sure to run it out.
    seconds(ZhenXiBianSeLongView::kGameSeconds);
    ASSERT_EQ(hunt->getStep(), BIANSELONG_STEP_TIME_UP);
    ASSERT_NE(childView<FailDuiHuaView>(hunt), nullptr);
    shot("rare-chameleon-time-up");
    seconds(0.6);
    // This tap dismisses the try-again panel and leads back to the countdown.
    tap({512, 384});
    seconds(0.8);
    EXPECT_EQ(hunt->getStep(), BIANSELONG_STEP_COUNTDOWN);
    EXPECT_NE(childView<DaoJiShiView>(hunt), nullptr);
    EXPECT_EQ(bgPart(hunt, "bj")->getPosition(), Vec2(0, 0));
    EXPECT_EQ(bgPart(hunt, "chongzi")->getPosition(), Vec2(0, 0));
    EXPECT_EQ(dynamic_cast<Label*>(part(hunt, "kuang/label"))->getString(), "0");
    go();
    EXPECT_EQ(hunt->getCatches(), 0);
    EXPECT_EQ(hunt->getColour(), 1) << "its colour number starts again";
    // Colour number and picture are checked apart: the number is back at 1 while the body still
    // wears picture 4 from the swatch tapped before time ran out.
    EXPECT_EQ(dynamic_cast<Sprite*>(part(hunt, "bianselong/shenti"))->getPicturePath(), "dongwu/ert_bianselong/ert_st4.png")
        << "dressed as it was last";
    for (Node* g : groups())
        for (Node* bug : bugsOf(g)) EXPECT_EQ(bug->getOpacity(), NODE_ACTIVE);
}

}  // namespace
