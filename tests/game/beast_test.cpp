/*
 * Plays the beast hall by simulated touches: the lion is cut, lathered, showered, rid of bugs,
 * dried and combed, and the tiger's teeth are treated in a close-up. The chooseLion, groomLion,
 * chooseTiger and treatTiger helpers carry the hall to a wanted step, and a case then tests that
 * step's rule. Opacity doubles as state throughout: 1 is present but not yet shown, 255 is shown,
 * 254 marks something in work and 0 is used up or gone. Most checks therefore read the hall's step
 * together with the opacity of patches and tools.
 */
#include "BeastFixture.h"

using namespace gametest;

namespace {

TEST_F(Beast, HallIsBuiltAsLaidOut) {
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    for (const char* group : {"shizi/paopao", "shizi/shui", "shizi/luanfa"}) {
        // An empty group would let the loop below pass without checking anything.
        ASSERT_FALSE(members(ui(group)).empty()) << group;
        for (Node* n : members(ui(group))) EXPECT_EQ(n->getOpacity(), 1) << group;
    }
    for (const char* group : {"shizi/toufa", "shizi/yezi"})
        for (Node* n : members(ui(group))) EXPECT_EQ(n->getOpacity(), 255) << group;
    EXPECT_FALSE(ui("laohu/yanjing")->isVisible());
    EXPECT_TRUE(ui("laohu/yanjing_huai")->isVisible());
    EXPECT_FALSE(hall->getShiZiTool()->isVisible());
    EXPECT_FALSE(hall->getLaoHuTool()->isVisible());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// ---- choosing, and each tray's own steps ----

TEST_F(Beast, ATreatedAnimalIgnoresASecondTap) {
    // Taken before any choice, as the lion's place to return to.
    const float lionX = ui("shizi")->getPositionX();
    chooseLion();
    groomLion();
    ASSERT_TRUE(successShown());
    seconds(1.0);
    tap({512, 100});  // the well-done panel closes on any tap
    seconds(1.5);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    EXPECT_FLOAT_EQ(ui("shizi")->getPositionX(), lionX) << "both animals are back";
    EXPECT_TRUE(ui("laohu")->isVisible());
    // The lion is done, so this tap must neither move it nor open the talk view; the step stays at
    // choosing.
    tap(centreOf(ui("shizi/shenti")));
    seconds(1.0);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    EXPECT_FLOAT_EQ(ui("shizi")->getPositionX(), lionX);
    EXPECT_EQ(child<MengShouDuiHuaView>(), nullptr);
    tap(centreOf(ui("laohu/shenti")));
    seconds(0.6);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_LAOHU_TALK) << "the untreated tiger still comes forward";
}

TEST_F(Beast, TheFliesBuzzUntilTheBugCloseUpIsDoneNotUntilTheLionIs) {
    // Looks the sound up by name among the loops now playing, so it can be asked again at any
    // stage.
    auto buzzing = [] {
        for (const LOOPEFFECT& l : SoundManager::getInstance()->getLoopList())
            if (l.name == "ert_3/cangying.mp3") return true;
        return false;
    };
    EXPECT_FALSE(buzzing());
    chooseLion();
    EXPECT_TRUE(buzzing());
    // The 255 filter picks the hair that is showing; the foam below is taken without a filter
    // because its patches still wait at opacity 1.
    lionDrag("jiandao", centres(members(ui("shizi/toufa"), 255)));
    seconds(1.1);
    lionDrag("muyulu", centres(members(ui("shizi/paopao"))));
    seconds(1.1);
    // The shower's step ends once foam, wet patches and leaves have all been reached, so one drag
    // visits the three groups.
    std::vector<Vec2> shower = centres(members(ui("shizi/paopao")));
    for (const Vec2& p : centres(members(ui("shizi/shui")))) shower.push_back(p);
    for (const Vec2& p : centres(members(ui("shizi/yezi")))) shower.push_back(p);
    lionDrag("pentou", shower);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_FANGDAJING);
    seconds(1.1);
    MengShouShiZiChongZiView* bugs = openBugs();
    ASSERT_NE(bugs, nullptr);
    EXPECT_TRUE(buzzing()) << "the bugs are still there";
    EXPECT_TRUE(ui("shizi/chongzi")->isVisible());
    for (Node* bug : members(bugsOf(bugs))) tap(centreOf(bug));
    // The close-up's one-second delay is bracketed: at 0.9 s the flies are still heard, and at 1.2
    // s the step has moved on and they are silent. The further 0.6 s lets the view finish closing.
    seconds(0.9);
    EXPECT_TRUE(buzzing()) << "the close-up closes a second after the last bug";
    seconds(0.3);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHUIFENGJI);
    EXPECT_FALSE(buzzing());
    EXPECT_FALSE(ui("shizi/chongzi")->isVisible());
    seconds(0.6);
    EXPECT_EQ(child<MengShouShiZiChongZiView>(), nullptr) << "the close-up has closed";
}

TEST_F(Beast, TheTigersTeethAreMadeWellWithAllTenTools) {
    chooseTiger();
    // The mouth close-up has to be open before treatTiger can work in it.
    ASSERT_NE(hall->getZuiView(), nullptr);
    treatTiger();
    EXPECT_TRUE(successShown());
    seconds(0.6);
    EXPECT_EQ(hall->getZuiView(), nullptr);
    EXPECT_EQ(child<MengShouLaoHuZuiView>(), nullptr) << "the close-up has closed";
    EXPECT_EQ(hall->getChildByName("laohu_ya_view"), nullptr);
    // The reverse of the untreated state, in which yanjing is hidden and yanjing_huai is shown.
    EXPECT_TRUE(ui("laohu/yanjing")->isVisible());
    EXPECT_FALSE(ui("laohu/yanjing_huai")->isVisible());
    EXPECT_FALSE(ui("laohu/bao")->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// Which tool each tray brings in at a step, as the hall hands every step to both.
struct TrayRow {
    // The step as a plain number, handed unchanged to both trays.
    int step;
    const char* lion;   // null: the lion's tray brings nothing
    const char* tiger;  // null: nothing of the tiger's shows
};
class BeastTrays : public Beast, public ::testing::WithParamInterface<TrayRow> {};

TEST_P(BeastTrays, EachTrayPresentsOnlyItsOwnStepsTool) {
    const TrayRow row = GetParam();
    // Returns the names of all visible tools, so comparing with a list of one name, or none, also
    // proves that no other tool is out.
    auto shown = [](Node* tools) {
        std::vector<std::string> out;
        for (Node* t : tools->getChildren())
            if (t->isVisible()) out.push_back(t->getName());
        return out;
    };
    Node* lionTools = childAt(hall->getShiZiTool()->getUINode(), "tool/tool1");
    Node* tigerTools = childAt(hall->getLaoHuTool()->getUINode(), "tool/tool1");
    // The tiger's tray hides every tool at each step: show them all first.
    for (Node* t : tigerTools->getChildren()) t->setVisible(true);
    // The trays are told directly and the hall's own step is left alone, so any step can be tried
    // without playing up to it.
    hall->getShiZiTool()->changeStep(row.step);
    hall->getLaoHuTool()->changeStep(row.step);
    seconds(1.2);
    // A null entry adds no name, which makes the expected list empty.
    std::vector<std::string> lionWant, tigerWant;
    if (row.lion) lionWant.push_back(row.lion);
    if (row.tiger) tigerWant.push_back(row.tiger);
    EXPECT_EQ(shown(lionTools), lionWant);
    EXPECT_EQ(shown(tigerTools), tigerWant);
    if (row.tiger) {
        Node* t = tigerTools->getChildByName(row.tiger);
        EXPECT_EQ(t->getOpacity(), 255);
        // The tool's centre may lie between x 890 and 970, so one that became visible but stopped
        // on the way in would fail.
        EXPECT_NEAR(centreOf(t).x, 930, 40) << "it has flown in to its place";
    }
}

// The pliers come at 20 and again at 22, with no tool at 21 between them. The step number is part
// of the test's name, and gtest needs those names to be unique, so a step may be listed only once.
INSTANTIATE_TEST_SUITE_P(
    EverySteps, BeastTrays,
    ::testing::Values(TrayRow{1, nullptr, nullptr}, TrayRow{5, nullptr, nullptr}, TrayRow{6, "jiandao", nullptr},
                      TrayRow{7, "muyulu", nullptr}, TrayRow{8, "pentou", nullptr}, TrayRow{9, "fangdajing", nullptr},
                      TrayRow{10, "chuifengji", nullptr}, TrayRow{11, "shuzi", nullptr}, TrayRow{12, nullptr, nullptr},
                      TrayRow{14, nullptr, nullptr}, TrayRow{15, nullptr, "kouqiqingxinji"},
                      TrayRow{16, nullptr, "dianzuan"}, TrayRow{17, nullptr, "gouzi"}, TrayRow{18, nullptr, "shigao"},
                      TrayRow{19, nullptr, "yaxian"}, TrayRow{20, nullptr, "qianzi"}, TrayRow{21, nullptr, nullptr},
                      TrayRow{22, nullptr, "qianzi"}, TrayRow{23, nullptr, nullptr},
                      TrayRow{24, nullptr, "xishuiqiang"}, TrayRow{25, nullptr, "yashua"},
                      TrayRow{26, nullptr, "yagao"}, TrayRow{27, nullptr, nullptr}, TrayRow{28, nullptr, "penshuiqi"},
                      TrayRow{29, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<TrayRow>& i) { return "step" + std::to_string(i.param.step); });

}  // namespace

#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/MapView.h"

namespace {

// From launch through the zoo map into the beast hall, the lion groomed and
// the tiger's teeth treated, by touches alone.
class BeastFirstPlay : public Beast {
protected:
    // Skips Beast::SetUp on purpose, so hall is not ready here; the test assigns it after walking
    // in from the map.
    void SetUp() override { GameFixture::SetUp(); }  // straight from launch
};

TEST_F(BeastFirstPlay, FromLaunchTheLionIsGroomedAndTheTigersTeethAreMadeWell) {
    MapView* map = walkToTheMap();
    ASSERT_NE(map, nullptr);
    Node* den = building(map, 3);
    ASSERT_NE(den, nullptr);
    tap(centreOf(den));
    // The Beast helpers work through hall, so it must be set before chooseLion or any other of
    // them is called.
    hall = waitFor<MengShouGuanView>(5);
    ASSERT_NE(hall, nullptr);
    seconds(2.5);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-01-hall");
    chooseLion(true);
    groomLion(true);
    seconds(1.0);
    ASSERT_TRUE(successShown());
    shot("beast-12-lion-done");
    // Closes the well-done panel, without which the hall would not return to choosing.
    tap({512, 100});
    seconds(1.5);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-12-lion-back");
    chooseTiger(true);
    treatTiger(true);
    seconds(0.6);
    ASSERT_TRUE(successShown());
    shot("beast-29-tiger-done");
    tap({512, 100});
    seconds(1.5);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-30-both-back");
    // Puts the length of the playthrough, in the test clock's time, into gtest's report.
    RecordProperty("virtual_seconds", std::to_string(clock->now()));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace

namespace {

// ---- the lion ----

// The shower keeps its step while one leaf, one foam patch or one dry
// patch is left; the child must reach every one.
struct LeftOver {
    // Becomes the test's name, so it must be unique and made of letters, digits or underscores.
    const char* name;
    const char* group;
    // Counted from 0 among the group's children and used as a subscript without a check, so it
    // must exist in the layout.
    int index;
};
class BeastShower : public Beast, public ::testing::WithParamInterface<LeftOver> {};

TEST_P(BeastShower, KeepsItsStepWhileAnythingIsLeft) {
    const LeftOver left = GetParam();
    chooseLion();
    // Given a step, groomLion stops on reaching it; the assertion below confirms that the case
    // starts there.
    groomLion(false, MENGSHOU_STEP_PENTOU);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_PENTOU);
    Node* skipped = ui(left.group)->getChildren()[static_cast<std::size_t>(left.index)];
    // Collects a point on every patch but the skipped one, each chosen clear of it, so that the
    // shower does not reach it by accident.
    std::vector<Vec2> targets;
    for (const char* g : {"shizi/paopao", "shizi/shui", "shizi/yezi"})
        for (Node* n : members(ui(g)))
            if (n != skipped) targets.push_back(pointOn(n, {skipped}, std::string(g) == "shizi/shui" ? 20 : 0));
    lionDrag("pentou", targets);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_PENTOU);
    // A dry patch not yet reached still waits at 1, while a leaf or foam patch not yet washed off
    // stays fully shown.
    EXPECT_EQ(skipped->getOpacity(), std::string(left.group) == "shizi/shui" ? 1 : 255);
    seconds(0.5);
    EXPECT_TRUE(lionTool("pentou")->isVisible() && lionTool("pentou")->getOpacity() == 255) << "back in the tray";
    // A single point finishes the step, so what the first drag cleaned is kept between drags.
    lionDrag("pentou", {centreOf(skipped)});
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_FANGDAJING);
    EXPECT_EQ(lionTool("pentou")->getOpacity(), 0) << "used up";
}

INSTANTIATE_TEST_SUITE_P(Leftovers, BeastShower,
                         ::testing::Values(LeftOver{"leaf", "shizi/yezi", 1}, LeftOver{"foam", "shizi/paopao", 2},
                                           LeftOver{"dryPatch", "shizi/shui", 3}),
                         [](const ::testing::TestParamInfo<LeftOver>& i) { return std::string(i.param.name); });

TEST_F(Beast, FurTheDryerMissedNeedsNoCombing) {
    chooseLion();
    groomLion(false, MENGSHOU_STEP_CHUIFENGJI);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHUIFENGJI);
    const std::vector<Node*> fur = members(ui("shizi/luanfa"));
    std::vector<Vec2> targets;
    // Each point on a wet patch is kept off all the fur, so that the dryer tousles none of it on
    // the way.
    for (Node* wet : members(ui("shizi/shui"), 255)) targets.push_back(pointOn(wet, fur, 30));
    Node* passed = fur[2];
    // The one piece of fur the dryer does pass over: it turns to 255 while the rest stay at 1.
    targets.push_back(centreOf(passed));
    lionDrag("chuifengji", targets);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHUZI);
    for (Node* f : fur) EXPECT_EQ(f->getOpacity(), f == passed ? 255 : 1);
    seconds(1.1);
    // One point is enough although other fur is still at 1, so the comb must count what is at 255
    // and not the whole group. Combed fur goes to 0.
    lionDrag("shuzi", {centreOf(passed)});
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_SHIZI_DONE) << "only the tousled fur is combed";
    for (Node* f : fur) EXPECT_EQ(f->getOpacity(), f == passed ? 0 : 1);
}

TEST_F(Beast, TheCombsLooseHairShowsOnlyOverTheLion) {
    chooseLion();
    groomLion(false, MENGSHOU_STEP_SHUZI);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHUZI);
    // The last argument keeps the finger down, so the dragged comb can be moved on and inspected
    // until letGo().
    lionDrag("shuzi", {centreOf(ui("shizi/tou"))}, false);
    Node* hair = hall->getShiZiTool()->getDropingView()->getChildByName("shuzi_par");
    ASSERT_NE(hair, nullptr);
    EXPECT_TRUE(hair->isVisible()) << "over the head";
    // Where the comb's working end lies as a share of its picture; fingerFor uses it to find the
    // finger position that puts that end, and not the finger, on the target.
    const Vec2 share = MengShouShiZiToolView::tool("shuzi")->head;
    moveTo(fingerFor(hall->getShiZiTool()->getDropingView(), {900, 650}, share));
    EXPECT_FALSE(hair->isVisible()) << "over the sky";
    moveTo(fingerFor(hall->getShiZiTool()->getDropingView(), centreOf(ui("shizi/shenti")), share));
    EXPECT_TRUE(hair->isVisible()) << "over the body";
    letGo();
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_SHUZI);
}

TEST_F(Beast, AToolOfAnotherStepStaysInItsTray) {
    chooseLion();
    Node* shampoo = lionTool("muyulu");
    // Made visible so that only the step can be the reason for refusing the drag: the hall is
    // still at the scissors.
    shampoo->setVisible(true);  // as if it were out already
    const Vec2 home = centreOf(shampoo);
    press(home, home + Vec2(-200, 100));
    seconds(0.5);
    EXPECT_EQ(hall->getShiZiTool()->getDropingView(), nullptr);
    EXPECT_TRUE(shampoo->isVisible());
    EXPECT_EQ(centreOf(shampoo), home);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_JIANDAO);
    for (Node* patch : members(ui("shizi/paopao"))) EXPECT_EQ(patch->getOpacity(), 1);
}

TEST_F(Beast, OneTapOnTwoBugsTakesBoth) {
    chooseLion();
    groomLion(false, MENGSHOU_STEP_FANGDAJING);
    MengShouShiZiChongZiView* close = openBugs();
    ASSERT_NE(close, nullptr);
    const std::vector<Node*> bugs = members(bugsOf(close));
    Node *a = nullptr, *b = nullptr;
    // Looks for the first overlapping pair; testing a in both loop conditions ends the two loops
    // together once it is found.
    for (std::size_t i = 0; i < bugs.size() && !a; ++i)
        for (std::size_t j = i + 1; j < bugs.size() && !a; ++j)
            if (worldBox(bugs[i]).intersectsRect(worldBox(bugs[j]))) a = bugs[i], b = bugs[j];
    ASSERT_NE(a, nullptr) << "the close-up has two bugs on one spot";
    const Rect ra = worldBox(a), rb = worldBox(b);
    // The middle of the shared area, from the larger of the lower edges to the smaller of the
    // upper ones. Boxes spanning x 100 to 160 and 140 to 220 share 140 to 160, so the tap would go
    // to 150.
    const Vec2 both((std::max(ra.getMinX(), rb.getMinX()) + std::min(ra.getMaxX(), rb.getMaxX())) / 2,
                    (std::max(ra.getMinY(), rb.getMinY()) + std::min(ra.getMaxY(), rb.getMaxY())) / 2);
    const std::size_t before = close->getUINode()->getChildrenCount();
    // Counts by the sound's name over all effects played so far, each match adding 1.
    const auto squashes = [&] {
        int n = 0;
        for (const std::string& e : effectsPlayed()) n += e == "ert_3/chongzisi.mp3";
        return n;
    };
    tap(both);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(squashes(), 1) << "one tap, one squash heard";
    // Two more children for one tap: a poof is made per bug, whereas the sound is played once per
    // tap.
    EXPECT_EQ(close->getUINode()->getChildrenCount(), before + 2) << "a poof where each bug was";
    seconds(1.1);
    EXPECT_EQ(close->getUINode()->getChildrenCount(), before) << "the poofs are gone after a second";
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_FANGDAJING) << "other bugs are left";
}

// The close-up stays a second after the last bug; taps in that second must
// not enter the dryer's step again (the dryer would fly in twice and end up
// off its stool).
TEST_F(Beast, TapsAfterTheLastBugDoNotStartTheDryerTwice) {
    chooseLion();
    groomLion(false, MENGSHOU_STEP_FANGDAJING);
    MengShouShiZiChongZiView* close = openBugs();
    ASSERT_NE(close, nullptr);
    std::vector<Node*> bugs = members(bugsOf(close));
    // Remembered before the tapping starts, to be tapped again when no bug is left there.
    const Vec2 lastSpot = centreOf(bugs.back());
    // Overlapping bugs go together, so one taken by an earlier tap is passed over here.
    for (Node* bug : bugs)
        if (bug->isVisible()) tap(centreOf(bug));
    // Well inside the second the close-up stays open, so the two taps that follow still land on
    // it.
    seconds(0.3);
    tap(lastSpot);
    tap({512, 400});
    seconds(2.5);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHUIFENGJI);
    // Checked after the extra taps have had 2.5 s to take effect: a dryer that had flown in twice
    // would rest outside x 850 to 910.
    EXPECT_NEAR(centreOf(lionTool("chuifengji")).x, 880, 30) << "the dryer waits on its stool";
    lionDrag("chuifengji", centres(members(ui("shizi/shui"), 255)));
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_SHUZI);
}

// ---- the tiger's mouth ----

TEST_F(Beast, TheChoosersNextComesOnlyAfterATapAndTheTickMoves) {
    chooseTiger();
    // Stops at the first of the chooser's two turns, where tool1 is the row on show and tool2
    // stays hidden.
    treatTiger(false, MENGSHOU_STEP_YA_1);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_YA_1);
    auto* chooser = child<MengShouLaoHuYaView>();
    ASSERT_NE(chooser, nullptr);
    Node* next = childAt(chooser->getUINode(), "tool/tool3/next");
    Node* row = childAt(chooser->getUINode(), "tool/tool1");
    EXPECT_FALSE(childAt(chooser->getUINode(), "tool/tool2")->isVisible());
    EXPECT_FALSE(next->isVisible());
    // Aims at the place of the hidden button, which must not react before a tooth has been chosen.
    tap(centreOf(next));
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_YA_1) << "a hidden next does nothing";
    Node* first = row->getChildren()[0];
    Node* third = row->getChildren()[2];
    tap(centreOf(first));
    EXPECT_TRUE(next->isVisible());
    // The tick is a child of the chosen icon, so child counts show where it is; after the next tap
    // it has moved from the first to the third.
    EXPECT_EQ(first->getChildrenCount(), 1u) << "ticked";
    tap(centreOf(third));
    EXPECT_EQ(first->getChildrenCount(), 0u);
    EXPECT_EQ(third->getChildrenCount(), 1u);
    // The choice is kept as the icon's tag and not as its place in the row.
    EXPECT_EQ(chooser->getChosen(), third->getTag());
    tap(centreOf(next));
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_QIANZI_2);
    auto* tooth = dynamic_cast<Sprite*>(mouth("xiuhaoya/ya1"));
    ASSERT_NE(tooth, nullptr);
    EXPECT_TRUE(tooth->isVisible());
    // The tag also picks the picture: tag 3 would give a path containing ert_ya1_3.png.
    EXPECT_NE(tooth->getTexture()->getPath().find("ert_ya1_" + std::to_string(third->getTag()) + ".png"), std::string::npos);
    seconds(0.6);
    EXPECT_FALSE(chooser->isVisible()) << "slid away";
}

TEST_F(Beast, TheBrushKeepsItsStepUntilEveryPatchIsLathered) {
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_SHUAYA);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_SHUAYA);
    std::vector<Node*> foam = members(mouth("paopao"));
    // Held back from the first drag so that exactly one patch is left to lather.
    Node* last = foam.back();
    foam.pop_back();
    std::vector<Vec2> targets;
    for (Node* p : foam) targets.push_back(pointOn(p, {last}));
    // The brush is dragged within the mouth close-up itself and not from the tiger's tray;
    // kBrushHead says which part of it must reach the patches.
    drag(hall->getZuiView(), mouth("yashua"), targets, MengShouLaoHuZuiView::kBrushHead);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_SHUAYA);
    EXPECT_EQ(last->getOpacity(), 1);
    seconds(0.3);
    EXPECT_TRUE(mouth("yashua")->isVisible() && mouth("yashua")->getOpacity() == 255) << "still there to brush with";
    drag(hall->getZuiView(), mouth("yashua"), {centreOf(last)}, MengShouLaoHuZuiView::kBrushHead);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_PENSHUI);
}

// A view under the close-up that counts the touches it is offered.
class Probe : public BaseView {
public:
    static Probe* create() { return createAutoreleased<Probe>(); }
    bool onTouchBegan(Touch*, Event*) override {
        ++seen;
        // Claims whatever it is offered, so a touch that got past the close-up would be counted
        // here.
        return true;
    }
    int seen = 0;
};

TEST_F(Beast, TheCloseUpSwallowsEveryTouchAndBrushesOnlyInItsStep) {
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_YASHUA);
    // Despite the similar name this is not the step that lathers: brushing starts at
    // MENGSHOU_STEP_SHUAYA, and until then the brush in the mouth stays at opacity 1.
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_YASHUA);
    Probe* probe = Probe::create();
    hall->addChild(probe, 0);
    frames(1);
    const Vec2 brush = centreOf(mouth("yashua"));
    // One press on the brush and two well away from it, since the close-up must hold back touches
    // over its whole area.
    for (const Vec2& p : {brush, Vec2(100, 100), Vec2(512, 700)}) {
        press(p, p + Vec2(-150, 40));
        EXPECT_EQ(hall->getZuiView()->getDropingView(), nullptr) << "no brushing before its step";
    }
    EXPECT_EQ(probe->seen, 0) << "the hall below saw a touch";
    EXPECT_EQ(mouth("yashua")->getOpacity(), 1);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_YASHUA);
}

TEST_F(Beast, TheDrillTakesOneStainADragAndComesBackTwoSecondsLater) {
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_DIANZUAN);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_DIANZUAN);
    const float h = Director::getInstance()->getWinSize().height;
    std::vector<Node*> low;
    // Keeps to stains in the lower half, where the drill, which starts out aimed down, has no
    // reason to turn up.
    for (Node* s : members(mouth("junban"), 255))
        if (centreOf(s).y < h / 2) low.push_back(s);
    ASSERT_GE(low.size(), 2u);
    tigerDrag("dianzuan", {centreOf(low[0]), centreOf(low[1])}, false);
    // 254 looks the same as 255 but marks the stain as being drilled, so it can be told from an
    // untouched one.
    EXPECT_EQ(low[0]->getOpacity(), 254);
    EXPECT_EQ(low[1]->getOpacity(), 255) << "one stain a drag";
    // While it works, a drill belonging to the stain is shown in place of the tray's tool, which
    // stays at 0.
    EXPECT_TRUE(low[0]->getChildByName("dianzuan")->isVisible());
    EXPECT_EQ(tigerTool("dianzuan")->getOpacity(), 0);
    letGo();
    seconds(1.2);  // 1.6 s since the stain was reached
    EXPECT_EQ(tigerTool("dianzuan")->getOpacity(), 0) << "still drilling";
    EXPECT_EQ(low[0]->getOpacity(), 254);
    // Brings the total to 2.1 s, just past the two seconds after which the drill returns. The
    // stain fades afterwards and is gone by 2.7 s.
    seconds(0.5);
    EXPECT_EQ(tigerTool("dianzuan")->getOpacity(), 255) << "back for the next stain";
    EXPECT_FALSE(low[0]->getChildByName("dianzuan")->isVisible());
    seconds(0.6);
    EXPECT_EQ(low[0]->getOpacity(), 0);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_DIANZUAN);
}

// Finger heights, as shares of the window, and the aim after each: the
// drill turns up at two thirds, back down below one third, and keeps its
// aim in between.
TEST_F(Beast, TheDrillsAimChangesOnlyPastTheTwoLines) {
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_DIANZUAN);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_DIANZUAN);
    const float h = Director::getInstance()->getWinSize().height;
    // With no targets and the finger kept down, this only lifts the drill out of the tray.
    tigerDrag("dianzuan", {}, false);
    Sprite* ghost = hall->getLaoHuTool()->getDropingView();
    // The same height can have two answers: 0.5 is aimed down on the way up, but still up once two
    // thirds has been reached. Keeping the order of the rows is therefore essential, as each
    // result depends on the heights before it.
    const struct {
        float y;
        bool up;
    } path[] = {{0.5f, false}, {0.66f, false}, {2.0f / 3, true}, {0.5f, true}, {0.34f, true},
                {0.3f, false}, {0.6f, false}, {0.9f, true},    {0.32f, false}};
    for (const auto& p : path) {
        moveTo({1010, p.y * h});  // well right of every stain
        // Gives the drill time to finish turning before its angle is read.
        seconds(0.25);
        // The ghost's opacity carries the aim: 254 while aimed up, 255 while aimed down.
        EXPECT_EQ(ghost->getOpacity(), p.up ? 254 : 255) << "at " << p.y;
        EXPECT_NEAR(ghost->getRotation(), p.up ? MengShouLaoHuToolView::kDrillUp : MengShouLaoHuToolView::kDrillDown, 0.5f)
            << "at " << p.y;
    }
    letGo();
    // Moving the drill about away from the stains must not have started on any of them.
    for (Node* s : members(mouth("junban"))) EXPECT_EQ(s->getOpacity(), 255);
}

TEST_F(Beast, APulledToothMovesOnOnceItIsOutNotOnRelease) {
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_QIANZI_1);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_QIANZI_1);
    Node* tooth = mouth("huaiya/huaiya1");
    tigerDrag("qianzi", {centreOf(tooth)});  // let go 0.4 s after the grip
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_QIANZI_1);
    EXPECT_EQ(tigerTool("qianzi")->getOpacity(), 0) << "the pliers are used";
    // The tooth's first child is what shows it held by the pliers.
    EXPECT_TRUE(tooth->getChildren().front()->isVisible()) << "gripped";
    // From the grip this makes 1.5 s, with the tooth still in; the next 0.3 s makes 1.8 s, by when
    // it is out and the chooser has opened.
    seconds(1.1);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_QIANZI_1) << "still wiggling out";
    EXPECT_TRUE(tooth->isVisible());
    seconds(0.3);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_YA_1);
    EXPECT_FALSE(tooth->isVisible());
    EXPECT_NE(child<MengShouLaoHuYaView>(), nullptr);
}

// Takes the same kind of row as the shower's cases, with the group now looked up in the mouth.
class BeastSprayer : public Beast, public ::testing::WithParamInterface<LeftOver> {};

TEST_P(BeastSprayer, FinishesOnlyWhenEveryDepositAndFoamPatchIsGone) {
    const LeftOver left = GetParam();
    chooseTiger();
    treatTiger(false, MENGSHOU_STEP_PENSHUI);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_PENSHUI);
    Node* skipped = mouth(left.group)->getChildren()[static_cast<std::size_t>(left.index)];
    std::vector<Vec2> targets;
    for (const char* g : {"huangya", "paopao"})
        for (Node* n : members(mouth(g)))
            if (n != skipped) targets.push_back(pointOn(n, {skipped}));
    tigerDrag("penshuiqi", targets);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_PENSHUI);
    EXPECT_TRUE(skipped->isVisible() && skipped->getOpacity() == 255);
    // Lets the sprayer get back to its tray before it is picked up again.
    seconds(0.5);
    // Reaching the last patch alone ends the treatment, whichever of the two groups it belongs to.
    tigerDrag("penshuiqi", {centreOf(skipped)});
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_LAOHU_DONE);
}

INSTANTIATE_TEST_SUITE_P(Leftovers, BeastSprayer,
                         ::testing::Values(LeftOver{"yellowSpot", "huangya", 0}, LeftOver{"foam", "paopao", 3}),
                         [](const ::testing::TestParamInfo<LeftOver>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The same care on a wide window: the layouts are fitted and placed by
// their own rules, and every tool still reaches what it cleans.
class BeastWide : public Beast {
protected:
    // Wider in proportion than the 1024 by 768 window: 16 to 9 instead of 4 to 3.
    Size winSize() const override { return {1280, 720}; }
};

TEST_F(BeastWide, TheLionAndTheTigerAreCaredForOnAWideWindow) {
    chooseLion();
    groomLion();
    ASSERT_TRUE(successShown());
    seconds(1.0);
    // The middle of this window across, as 512 is on the narrower one.
    tap({640, 100});
    seconds(1.5);
    // The tiger is treated in the same visit, so returning from the lion's finished panel is
    // covered at this size too.
    chooseTiger();
    treatTiger();
    shot("beast-wide-done");
    EXPECT_TRUE(successShown());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace
