/*
 * Plays the herbivore hall by simulated touches on a virtual clock and checks the step, opacity,
 * visibility and place of its pictures after each action. The tests share hall and its alpaca
 * tray; seconds() lets animations run on, so a check made too early sees the previous step. The
 * alpaca's care runs in a fixed order of lather, shower, dry, style, cut, sweep and done, and a
 * test either plays its way to the step it needs or sets it with changeStep. Further tests cover
 * the giraffe, the monkey's entry, several window shapes and one whole play from launch.
 */
#include "HerbivoreFixture.h"
#include "app/ButtonLayer.h"
#include "views/StepEndView.h"

#include <chrono>
#include <cstdio>

using namespace gametest;

namespace {

// Checks the starting state that the later steps build on: dirt shows, while suds and water drops
// are at NODE_HIDDEN and the happy faces, hairstyles and badges are invisible.
TEST_F(HerbivoreHall, HallIsBuiltAsLaidOut) {
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    for (const char* n : {"yang", "lu", "houzi", "yang/moren", "yang/mao", "lu/bandian", "houzi/tou/tongku"})
        EXPECT_NE(ui(n), nullptr) << n;
    for (const char* g : {"yang/paopao", "yang/shui"}) {
        // An empty group would let the loop below pass without checking anything.
        ASSERT_FALSE(group(g).empty()) << g;
        for (Node* c : group(g)) EXPECT_EQ(c->getOpacity(), NODE_HIDDEN) << g;
    }
    for (Node* c : group("yang/zang")) EXPECT_EQ(c->getOpacity(), NODE_ACTIVE);
    EXPECT_EQ(group("yang/xuanze").size(), 4u);
    for (Node* c : group("yang/xuanze")) EXPECT_FALSE(c->isVisible());
    for (const char* n : {"yang/kaixin", "yang/zaoxing1", "yang/zaoxing2", "lu/kaixin", "lu/yifu", "houzi/tou/kaixin"})
        EXPECT_FALSE(ui(n)->isVisible()) << n;
    EXPECT_FALSE(hall->getYangTool()->isVisible());
    EXPECT_FALSE(hall->getLuTool()->isVisible());
    EXPECT_FALSE(hall->getList()->isVisible());
    // Passes when there is no such button or when it is shown. The null test comes first so that
    // isVisible is not called on a missing child.
    EXPECT_TRUE(ButtonLayer::getInstance()->getChildByName("next") == nullptr ||
                ButtonLayer::getInstance()->getChildByName("next")->isVisible());
    // The streamed text is evaluated only when the check fails, so front() is not reached while
    // the list of failures is empty.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// The step leaves CAOSHI_STEP_CHOOSE at the first tap, before any movement ends. The other two
// taps come 0.2 s into the centring; by 0.6 s the alpaca stands at x 512, scaled to 1.2, with the
// others hidden.
TEST_F(HerbivoreHall, TapsOnOtherAnimalsAreRefusedWhileTheChosenOneCentres) {
    tapAnimal("yang");
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG);
    EXPECT_EQ(ui("yang")->getOpacity(), NODE_CHOSEN);
    seconds(0.2);
    tapAnimal("lu");
    tapAnimal("houzi");
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG);
    EXPECT_EQ(ui("lu")->getOpacity(), NODE_ACTIVE);
    EXPECT_EQ(ui("houzi")->getOpacity(), NODE_ACTIVE);
    seconds(0.4);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_HELLO);
    EXPECT_FLOAT_EQ(ui("yang")->getPositionX(), 512);
    EXPECT_FLOAT_EQ(ui("yang")->getScaleX(), 1.2f);
    EXPECT_FALSE(ui("lu")->isVisible());
    EXPECT_FALSE(ui("houzi")->isVisible());
}

// Jumps from the greeting straight to CAOSHI_STEP_FUWEI, leaving out the care itself. This shows
// that being chosen once is enough to bar the alpaca, whether or not its treatment was played.
TEST_F(HerbivoreHall, AnAnimalCaredForOnceCannotBeChosenAgain) {
    tapAnimal("yang");
    seconds(0.6);
    dismissKeeper();
    hall->changeStep(CAOSHI_STEP_FUWEI);  // as the well-done panel would
    seconds(0.6);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    EXPECT_FLOAT_EQ(ui("yang")->getPositionX(), CaoShiGuanView::kYangX);
    EXPECT_FLOAT_EQ(ui("lu")->getPositionX(), CaoShiGuanView::kLuX);
    EXPECT_FLOAT_EQ(ui("houzi")->getPositionX(), CaoShiGuanView::kHouZiX);
    tapAnimal("yang");
    seconds(0.6);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    // The step alone could have gone forward and back during the 0.6 s, so the missing keeper's
    // dialogue is checked as well.
    EXPECT_EQ(childOf<CaoShiDuiHuaView>(hall), nullptr) << "no second greeting";
    tapAnimal("lu");
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU) << "the others still can";
}

TEST_F(HerbivoreHall, TheMonkeysViewCoversTheOthersInPlace) {
    // Taken before the tap, to prove later that the monkey's way in moves neither animal, unlike
    // the centring of the alpaca or the giraffe.
    const Vec2 lu = ui("lu")->getPosition(), yang = ui("yang")->getPosition();
    tapAnimal("houzi");
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_HOUZI);
    seconds(1.1);
    auto* game = childOf<CaoShiHouZiView>(hall);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(hall->getChildren().back(), game) << "on top of the hall";
    EXPECT_TRUE(ui("lu")->isVisible());
    EXPECT_TRUE(ui("yang")->isVisible());
    EXPECT_EQ(ui("lu")->getPosition(), lu);
    EXPECT_EQ(ui("yang")->getPosition(), yang);
    // The giraffe is still visible at its old place, so only the view lying on top can keep this
    // tap from choosing it.
    tapAnimal("lu");
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_HOUZI) << "the cover takes the tap";
    EXPECT_EQ(ui("houzi")->getOpacity(), NODE_CHOSEN);
}

TEST_F(HerbivoreHall, TheGiraffeIsCentredGreetedAndItsMedicineLights) {
    tapAnimal("lu");
    seconds(0.6);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_HELLO);
    EXPECT_FLOAT_EQ(ui("lu")->getPositionX(), 512);
    EXPECT_FALSE(ui("yang")->isVisible());
    seconds(1.0);
    shot("herb-giraffe-hello");
    dismissKeeper();
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_MEDICINE);
    // A long wait without touches shows that no timer carries the step past the medicine.
    seconds(2.0);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_LU_MEDICINE) << "it waits for the medicine";
    EXPECT_TRUE(hall->getLuTool()->isVisible());
}

// Separates the two conditions for lifting a tool. The shower head is refused while hidden and
// again once shown, so being visible is not enough; the soap of the current step lifts even when
// it is dragged to a place with nothing to treat.
TEST_F(HerbivoreHall, OnlyTheToolOfTheStepLifts) {
    toLather();
    EXPECT_TRUE(tray->isVisible());
    EXPECT_FALSE(drag("pentou", {{512, 300}})) << "hidden and not its step";
    tray->tool("pentou")->setVisible(true);
    EXPECT_FALSE(drag("pentou", {{512, 300}})) << "shown, still not its step";
    EXPECT_TRUE(drag("muyulu", {{100, 700}}));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_LATHER) << "nothing lathered";
    // The soap is fully opaque again after a fruitless drag, whereas finishing the step leaves it
    // at 0.
    EXPECT_EQ(tray->tool("muyulu")->getOpacity(), 255);
}

// Leaves one spot out of the first drag and touches it in a second one. The step must hold in
// between, which also shows that progress from the first drag is kept after the finger lifts.
TEST_F(HerbivoreHall, LatherStaysUntilEverySpotIsTouched) {
    toLather();
    std::vector<Vec2> spots = centres("yang/paopao");
    const Vec2 last = spots.back();
    spots.pop_back();
    ASSERT_TRUE(drag("muyulu", spots));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_LATHER);
    seconds(0.5);
    ASSERT_TRUE(drag("muyulu", {last}));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
    EXPECT_EQ(tray->tool("muyulu")->getOpacity(), 0);
    for (Node* s : group("yang/paopao")) EXPECT_EQ(s->getOpacity(), NODE_ACTIVE);
}

// Pins down the end of the shower: suds, drops and dirt all count, and dirt counts until its
// opacity is exactly 0. A patch at 5 is almost invisible to the player but still holds the step.
TEST_F(HerbivoreHall, DirtAtFiveKeepsTheShowerStepUntilOneMoreMove) {
    toLather();
    ASSERT_TRUE(drag("muyulu", centres("yang/paopao")));
    seconds(1.5);
    std::vector<Node*> dirt = group("yang/zang");
    // The dirt is cleared by hand so that a single patch with a known opacity is the only one left
    // to wash.
    for (Node* d : dirt) d->setOpacity(0);
    dirt.front()->setOpacity(5);
    std::vector<Vec2> rest = centres("yang/paopao");
    for (const Vec2& p : centres("yang/shui")) rest.push_back(p);
    // The patch at 5 lies under the lather: keep off it.
    dirt.front()->setVisible(false);
    // Deals with the suds and the drops, leaving the patch at 5 as the one thing that keeps the
    // step from ending.
    ASSERT_TRUE(drag("pentou", rest));
    dirt.front()->setVisible(true);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
    EXPECT_EQ(dirt.front()->getOpacity(), 5);
    ASSERT_TRUE(drag("pentou", {centreOf(dirt.front())}));
    EXPECT_EQ(dirt.front()->getOpacity(), 0);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
}

TEST_F(HerbivoreHall, AnUntouchedDropBlocksTheDryer) {
    toLather();
    ASSERT_TRUE(drag("muyulu", centres("yang/paopao")));
    seconds(1.5);
    // With the dirt gone, only the suds and the drops decide when the shower ends.
    for (Node* d : group("yang/zang")) d->setOpacity(0);
    Node* missed = group("yang/shui").front();
    missed->setVisible(false);  // out of the shower's way
    std::vector<Vec2> rest = centres("yang/paopao");
    for (Node* d : group("yang/shui"))
        if (d != missed) rest.push_back(centreOf(d));
    ASSERT_TRUE(drag("pentou", rest));
    missed->setVisible(true);
    // The drop was invisible while the water passed, so it was not wetted and keeps its starting
    // opacity.
    EXPECT_EQ(missed->getOpacity(), NODE_HIDDEN);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
    // The dryer is shown by hand so that its refusal comes from the step and not from being
    // hidden.
    tray->tool("chuifengji")->setVisible(true);
    EXPECT_FALSE(drag("chuifengji", {centreOf(missed)}));
    tray->tool("chuifengji")->setVisible(false);  // it rests over the shower head
    ASSERT_TRUE(drag("pentou", {centreOf(missed)}));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
}

TEST_F(HerbivoreHall, TheDryerTakesEveryDropAndThenTheStylesPopIn) {
    toLather();
    latherAndShower();
    Node* last = group("yang/shui").back();
    last->setVisible(false);  // the dryer blows wide: keep it off the last drop
    std::vector<Vec2> drops = centres("yang/shui");
    ASSERT_TRUE(drag("chuifengji", drops));
    last->setVisible(true);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
    // The drop is still wet at full opacity, and that alone holds the step; drying it next moves
    // on to the hairstyles.
    EXPECT_EQ(last->getOpacity(), NODE_ACTIVE);
    ASSERT_TRUE(drag("chuifengji", {centreOf(last)}));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_STYLE);
    seconds(0.6);
    // The alpaca was enlarged to 1.2 when it was centred and is back at its normal size for the
    // styling.
    EXPECT_FLOAT_EQ(ui("yang")->getScaleX(), 1.0f);
    for (Node* c : group("yang/xuanze")) {
        EXPECT_TRUE(c->isVisible());
        // A lower bound instead of an exact scale lets a badge pass while it is still in motion.
        EXPECT_GT(c->getScaleX(), 0.85f);
    }
}

// Each hairstyle, chosen by a tap on its badge.
class HairStyle : public HerbivoreHall, public ::testing::WithParamInterface<int> {
protected:
    // Plays the real steps up to the choice of hairstyle, then waits 0.6 s so that the badges are
    // there to be tapped.
    void toStyle() {
        toLather();
        latherAndShower();
        ASSERT_TRUE(drag("chuifengji", centres("yang/shui")));
        ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_STYLE);
        seconds(0.6);
    }
    // Finds a badge by its tag, not by its place in the group, and gives null if no badge carries
    // the tag. The tests ask for 1 to 4 only.
    Node* badge(int tag) {
        for (Node* c : group("yang/xuanze"))
            if (c->getTag() == tag) return c;
        return nullptr;
    }
};

// A chosen style is made visible at once but stays at NODE_HIDDEN, lying over the uncut hair; the
// cut then hides the old hair and brings the style to NODE_ACTIVE. Only style 4 uses the second
// picture.
TEST_P(HairStyle, ShowsItsPicturesAndTheCutMakesThemOpaque) {
    const int style = GetParam();
    toStyle();
    tap(centreOf(badge(style)));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_CUT);
    auto* first = dynamic_cast<Sprite*>(ui("yang/zaoxing1"));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getOpacity(), NODE_HIDDEN);
    EXPECT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(ui("yang/zaoxing2")->isVisible(), style == 4);
    // The formula gives a different valid badge for each style: 1 leads to 2, 3 leads to 4, and 4
    // wraps round to 1.
    tap(centreOf(badge(style % 4 + 1)));
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_CUT) << "a second choice does nothing";
    seconds(1.6);
    ASSERT_TRUE(drag("jiandao", {centreOf(ui("yang/moren"))}));
    seconds(2.0);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SWEEP);
    EXPECT_FALSE(ui("yang/moren")->isVisible());
    EXPECT_EQ(first->getOpacity(), NODE_ACTIVE);
    EXPECT_EQ(ui("yang/zaoxing2")->isVisible(), style == 4);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// Runs the test once for each tag and names the runs Style1 to Style4.
INSTANTIATE_TEST_SUITE_P(Styles, HairStyle, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& p) { return "Style" + std::to_string(p.param); });

// This is a plain TEST_F on a parameterised fixture, so no parameter is set and GetParam must not
// be called here.
TEST_F(HairStyle, TheScissorsCutOnceAndTheBroomMustTouchEveryHair) {
    toStyle();
    tap(centreOf(badge(1)));
    seconds(1.6);
    // Over the hair and on again over it: one cut, one animation.
    ASSERT_TRUE(drag("jiandao", {centreOf(ui("yang/moren")), centreOf(ui("yang/moren")) + Vec2(20, 0)}, 3, false));
    // The false passed to drag leaves the finger down, so this is the state in the middle of the
    // drag: the cut has already taken the scissors out of the hand and out of the tray.
    EXPECT_FALSE(tray->getDropingView()->isVisible());
    EXPECT_EQ(tray->tool("jiandao")->getOpacity(), 0);
    // Adds one for each child with the animation's name. A total of 1 shows that the second point,
    // 20 to the right, did not start another cut.
    int animations = 0;
    for (Node* c : tray->getUINode()->getChildren()) animations += c->getName() == "jiandao_animate";
    EXPECT_EQ(animations, 1);
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    // Ends the touch that the drag left open; the 2 s after it let the animation finish and remove
    // itself.
    e->touchEnded(0, centreOf(ui("yang/moren")));
    seconds(2.0);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SWEEP);
    for (Node* c : tray->getUINode()->getChildren()) EXPECT_NE(c->getName(), "jiandao_animate");
    EXPECT_EQ(group("yang/mao").size(), static_cast<std::size_t>(CaoShiYangToolView::kFallenHair));
    seconds(1.6);
    std::vector<Vec2> hair = centres("yang/mao");
    ASSERT_TRUE(drag("saoba", {hair.begin(), hair.end() - 1}));
    // A piece lying under another may have gone with it; keep sweeping
    // whatever is left but the last.
    std::vector<Node*> left;
    for (Node* h : group("yang/mao"))
        if (isActive(h)) left.push_back(h);
    if (left.size() > 1) {
        std::vector<Vec2> more;
        // Writing i + 1 < size keeps the last piece out: with three left, pieces 0 and 1 are
        // swept. The check around it keeps the path from being empty.
        for (std::size_t i = 0; i + 1 < left.size(); ++i) more.push_back(centreOf(left[i]));
        ASSERT_TRUE(drag("saoba", more));
    }
    // Collected afresh, because the second sweep may also have taken the piece it was meant to
    // spare.
    left.clear();
    for (Node* h : group("yang/mao"))
        if (isActive(h)) left.push_back(h);
    // If a piece is left, the step must still be waiting for it. If overlapping pieces all went
    // together, the sweeping is already done and only the checks below apply.
    if (!left.empty()) {
        EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SWEEP);
        ASSERT_TRUE(drag("saoba", {centreOf(left.front())}));
    }
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DONE);
    EXPECT_TRUE(ui("yang/kaixin")->isVisible());
    EXPECT_FALSE(ui("yang/tongku")->isVisible());
    EXPECT_NE(childOf<SuccessDuiHuaView>(hall), nullptr);
    EXPECT_NE(childOf<StepEndView>(hall), nullptr);
}

}  // namespace

#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/MapView.h"

namespace {

// From launch through the zoo into the herbivore house by touches alone, the
// alpaca cared for with every tool dragged over what it treats, as the
// player sees it on the screen.
class HerbivorePlay : public HerbivoreHall {
protected:
    // Goes past HerbivoreHall's own set-up to start from launch, so the test must set hall and
    // tray itself before it uses the helpers that rely on them.
    void SetUp() override { GameFixture::SetUp(); }
    // What still shows of a group: the player drags to what they see.
    std::vector<Vec2> seen(const std::string& path, int minOpacity) {
        // The threshold picks the state: 255 takes only fully opaque nodes, 1 leaves out those at
        // 0, and 0 takes each visible node however faint.
        std::vector<Vec2> out;
        for (Node* n : group(path))
            if (n->isVisible() && n->getOpacity() >= minOpacity) out.push_back(centreOf(n));
        return out;
    }
};

TEST_F(HerbivorePlay, FromLaunchToAGroomedAlpacaAndTheAnimalsBackInPlace) {
    const auto realStart = std::chrono::steady_clock::now();
    MapView* map = walkToTheMap();
    ASSERT_NE(map, nullptr);
    Node* house = building(map, 1);
    ASSERT_NE(house, nullptr);
    tap(centreOf(house));
    hall = waitFor<CaoShiGuanView>(5);
    ASSERT_NE(hall, nullptr);
    // The tray belongs to the hall just entered and can only be fetched once the hall exists.
    tray = hall->getYangTool();
    seconds(2.5);
    shot("herb-01-hall");
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    tapAnimal("yang");
    seconds(0.25);
    shot("herb-02-centring");
    seconds(1.5);
    shot("herb-03-keeper");
    dismissKeeper();
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_LATHER);
    seconds(1.5);
    shot("herb-04-lather-tool");
    // The finger stays down after the drag so that the picture shows the tool at work; touchEnded
    // then releases it by hand. The shower, dryer, scissors and first broom drag below follow the
    // same pattern.
    ASSERT_TRUE(drag("muyulu", seen("yang/paopao", 1), 1, false));
    shot("herb-05-lathering");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 300});
    seconds(0.5);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SHOWER);
    seconds(1.5);
    shot("herb-06-lathered");
    std::vector<Vec2> wet = seen("yang/paopao", 255);
    for (const Vec2& p : seen("yang/zang", 1)) wet.push_back(p);
    for (const Vec2& p : seen("yang/shui", 0)) wet.push_back(p);
    // Only the first six points are visited, so the picture catches the shower half done. The list
    // must hold at least six.
    ASSERT_TRUE(drag("pentou", {wet.begin(), wet.begin() + 6}, 30, false));
    shot("herb-07-showering");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 300});
    seconds(0.5);
    // Whatever still shows gets another go, as a child would.
    for (int round = 0; round < 4 && hall->getStep() == CAOSHI_STEP_YANG_SHOWER; ++round) {
        // The targets are read again in each round, so spots already finished drop out. A drop
        // below opacity 2 has not been wetted yet.
        std::vector<Vec2> left = seen("yang/paopao", 255);
        for (const Vec2& p : seen("yang/zang", 1)) left.push_back(p);
        for (Node* d : group("yang/shui"))
            if (d->getOpacity() < 2) left.push_back(centreOf(d));
        ASSERT_TRUE(drag("pentou", left, 30));
    }
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DRY);
    seconds(1.5);
    shot("herb-08-wet");
    ASSERT_TRUE(drag("chuifengji", seen("yang/shui", 255), 3, false));
    shot("herb-09-drying");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 300});
    seconds(0.5);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_STYLE);
    seconds(0.7);
    shot("herb-10-styles");
    // Style 4 is the one that uses both hairstyle pictures, which lets the end of the test check
    // that both are still worn back in the hall.
    Node* choice = nullptr;
    for (Node* c : group("yang/xuanze"))
        if (c->getTag() == 4) choice = c;
    ASSERT_NE(choice, nullptr);
    tap(centreOf(choice));
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_CUT);
    seconds(1.6);
    shot("herb-11-scissors");
    ASSERT_TRUE(drag("jiandao", {centreOf(ui("yang/moren"))}, 1, false));
    // Stops inside the cutting animation for the picture. With the 1.2 s after the release this
    // makes 2.2 s, enough for the step to change.
    seconds(1.0);
    shot("herb-12-cutting");
    Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 300});
    seconds(1.2);
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SWEEP);
    seconds(1.5);
    shot("herb-13-cut");
    for (int round = 0; round < 4 && hall->getStep() == CAOSHI_STEP_YANG_SWEEP; ++round) {
        // The first round keeps the finger down for the picture and is released below; later
        // rounds let drag end the touch itself.
        ASSERT_TRUE(drag("saoba", seen("yang/mao", 255), 2, round > 0));
        if (round == 0) {
            shot("herb-14-sweeping");
            Director::getInstance()->getEventDispatcher()->touchEnded(0, {512, 300});
            seconds(0.5);
        }
    }
    ASSERT_EQ(hall->getStep(), CAOSHI_STEP_YANG_DONE);
    seconds(1.0);
    shot("herb-15-success");
    EXPECT_NE(childOf<SuccessDuiHuaView>(hall), nullptr);
    EXPECT_NE(childOf<StepEndView>(hall), nullptr);
    // Closes the success panel; the hall then puts the animals back in their places and returns to
    // the choice.
    tap({512, 384});
    seconds(1.5);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_CHOOSE);
    EXPECT_FLOAT_EQ(ui("yang")->getPositionX(), CaoShiGuanView::kYangX);
    EXPECT_FLOAT_EQ(ui("yang")->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(ui("lu")->getPositionX(), CaoShiGuanView::kLuX);
    EXPECT_FLOAT_EQ(ui("houzi")->getPositionX(), CaoShiGuanView::kHouZiX);
    EXPECT_TRUE(ui("lu")->isVisible() && ui("houzi")->isVisible());
    EXPECT_TRUE(ui("yang/zaoxing1")->isVisible() && ui("yang/zaoxing2")->isVisible());
    shot("herb-16-back");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    // Real time is only reported beside the virtual time and not checked, so a slow machine does
    // not fail the test.
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - realStart).count();
    RecordProperty("virtual_seconds", std::to_string(clock->now()));
    RecordProperty("real_seconds", std::to_string(real));
    std::printf("herbivore play: %.1f s virtual, %.1f s real\n", static_cast<double>(clock->now()), real);
}

}  // namespace

namespace {

// Calls the hall directly, without choosing the giraffe first. Numbers 1 to 6 each put on their
// own picture, and 0 takes the clothes off by hiding the sprite.
TEST_F(HerbivoreHall, TheGiraffeIsDressedAndUndressed) {
    auto* clothes = dynamic_cast<Sprite*>(ui("lu/yifu"));
    ASSERT_NE(clothes, nullptr);
    for (int n = 1; n <= 6; ++n) {
        hall->addLuYiFu(n);
        EXPECT_TRUE(clothes->isVisible());
        ASSERT_NE(clothes->getTexture(), nullptr);
        // Only the end of the path is compared, so the folder the assets are loaded from does not
        // matter.
        const std::string want = "/ert_1/ert_changjinglu/ert_st/ert_yifu" + std::to_string(n) + ".png";
        EXPECT_TRUE(clothes->getTexture()->getPath().ends_with(want)) << clothes->getTexture()->getPath();
    }
    hall->addLuYiFu(0);
    EXPECT_FALSE(clothes->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace

namespace {

// The cut is drawn over the alpaca's hair on any window, though the tray is
// placed at the bottom and the hall in the middle.
class HerbivoreWindow : public HerbivoreHall, public ::testing::WithParamInterface<Size> {
protected:
    // Gives the fixture the window of the current parameter in place of its default.
    Size winSize() const override { return GetParam(); }
};

TEST_P(HerbivoreWindow, TheScissorsAnimationIsOverTheHair) {
    toLather();
    // Goes straight to the cut, since the position of the animation does not depend on a chosen
    // hairstyle.
    hall->changeStep(CAOSHI_STEP_YANG_CUT);
    seconds(1.6);
    Node* hair = ui("yang/moren");
    ASSERT_TRUE(drag("jiandao", {centreOf(hair)}, 1, false));
    Node* animation = nullptr;
    for (Node* c : tray->getUINode()->getChildren())
        if (c->getName() == "jiandao_animate") animation = c;
    ASSERT_NE(animation, nullptr);
    // The animation hangs in the tray and the hair in the hall, so their positions can only be
    // compared in world coordinates.
    const Vec2 scissors = centreOf(animation->getChildByName("jiandao"));
    // Takes the hair's own rectangle from its origin to its content size and maps it to the world,
    // which brings in the scale and offset of its parents.
    const Rect r = hair->getNodeToWorldTransform().apply(Rect(0, 0, hair->getContentSize().width, hair->getContentSize().height));
    EXPECT_TRUE(r.containsPoint(scissors)) << scissors.x << "," << scissors.y;
    shot("herb-cut-" + std::to_string(static_cast<int>(GetParam().width)) + "x" +
         std::to_string(static_cast<int>(GetParam().height)));
    Director::getInstance()->getEventDispatcher()->touchEnded(0, scissors);
    seconds(2.1);
    EXPECT_EQ(hall->getStep(), CAOSHI_STEP_YANG_SWEEP);
}

// Covers a 4:3, a square and a 16:9 window, where bottom and middle lie at different distances
// from each other.
INSTANTIATE_TEST_SUITE_P(Windows, HerbivoreWindow,
                         ::testing::Values(Size(1024, 768), Size(1024, 1024), Size(1280, 720)),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             // The cast to int gives names such as W1024x768; a float would add a
                             // decimal point, which a test name may not contain.
                             return "W" + std::to_string(static_cast<int>(p.param.width)) + "x" +
                                    std::to_string(static_cast<int>(p.param.height));
                         });

}  // namespace
