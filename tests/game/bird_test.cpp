/*
 * Drives the bird hall by taps and passing game time, with the hall's current step as the main
 * thing checked. A tap on a bird or on the tick sets the next step at once, and timed moves then
 * bring on the greeting, the list or the following step, so the waits between taps matter. The
 * variant last tapped is kept in DataManager and carried over to the next part. Several tests tap
 * at the wrong moment, which must leave the step, the picture and the kept variant as they were.
 */
#include "BirdFixture.h"
#include "app/ButtonLayer.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

TEST_F(BirdHall, HallIsBuiltAsLaidOut) {
    shot("bird-hall");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
    for (const char* n : {"maotouying/shenti", "kongque/shenti", "ying/shenti", "fangzi_huai", "kongque/par"})
        EXPECT_NE(ui(n), nullptr) << n;
    // Six children: the five parts a player chooses and dongkou, the door opening shown once the
    // owl has moved in.
    for (Node* part : ui("fangzi")->getChildren()) EXPECT_FALSE(part->isVisible()) << part->getName();
    EXPECT_EQ(ui("fangzi")->getChildren().size(), 6u);
    for (const char* n : {"kongque/yumao1", "kongque/yumao2", "kongque/yumao3", "kongque/kongque_mu"})
        EXPECT_FALSE(ui(n)->isVisible()) << n;
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(BirdHall, TheEagleOpensItsGameOverTheHall) {
    tapBird("ying");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_EAGLE);
    EXPECT_EQ(ui("ying")->getOpacity(), NODE_CHOSEN);
    // The step and the opacity change with the touch; the game itself opens within the next 1.1 s.
    seconds(1.1);
    auto* game = childView<FeiQinYingView>(hall);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(hall->getChildren().back(), game) << "on top of the hall";
}

}  // namespace

namespace {

TEST_F(BirdHall, AChosenBirdComesToTheMiddleAlone) {
    tapBird("kongque");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK);
    EXPECT_EQ(ui("kongque")->getOpacity(), NODE_CHOSEN);
    tapBird("ying");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK) << "one bird at a time";
    EXPECT_EQ(ui("ying")->getOpacity(), NODE_ACTIVE);
    // Two stages: the bird stands enlarged in the middle by 1.1 s, and the keeper speaks by 2.1 s.
    seconds(1.1);
    EXPECT_FLOAT_EQ(ui("kongque")->getPositionX(), 512);
    EXPECT_FLOAT_EQ(ui("kongque")->getScaleX(), 1.2f);
    for (const char* n : {"fangzi", "fangzi_huai", "maotouying", "ying"}) EXPECT_FALSE(ui(n)->isVisible()) << n;
    seconds(1.0);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK_HELLO);
    EXPECT_NE(childView<FeiQinDuiHuaView>(hall), nullptr);
}

TEST_F(BirdHall, AFinishedBirdCannotBeChosenAgain) {
    tapBird("kongque");
    seconds(2.1);
    ASSERT_TRUE(dismissKeeper());
    // Three fans, each confirmed with whatever was kept.
    for (int step : {FEIQIN_STEP_YUMAO1, FEIQIN_STEP_YUMAO2, FEIQIN_STEP_YUMAO3}) {
        ASSERT_EQ(hall->getStep(), step);
        seconds(1.0);
        tapTick();
        seconds(2.2);
    }
    // With the 2.2 s that end the loop this makes 4.2 s since the last tick: 2.1 s for the fan and
    // 2.1 s for the peahen's visit.
    seconds(2.0);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK_DONE);
    ASSERT_TRUE(closePanel());
    seconds(2.1);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
    EXPECT_FLOAT_EQ(ui("kongque")->getPositionX(), FeiQinGuanView::kKongQueX);
    EXPECT_TRUE(ui("kongque/yumao3")->isVisible()) << "he keeps his fans";
    tapBird("kongque");
    seconds(2.5);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
    EXPECT_EQ(childView<FeiQinDuiHuaView>(hall), nullptr) << "no second greeting";
    tapBird("ying");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_EAGLE) << "the others still can";
}

TEST_F(BirdHall, TheTickOutsideAChoosingStepDoesNothing) {
    tapTick();
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE) << "no list, no tick";
    toFoundation();
    tapTick();
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_DIJI_BUILD);
    // Guards the next tap: the second tick must meet a list still on screen, or the check after it
    // would prove nothing.
    ASSERT_TRUE(list()->isVisible()) << "still sliding away";
    tapTick();
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_DIJI_BUILD);
    seconds(2.1);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_ZHUTI) << "built once, then the walls";
    // A build started by the extra tick would end a little after the first one; this wait shows
    // that none does.
    seconds(1.0);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_ZHUTI);
}

// A tap on an icon of the list sliding away must not start a second build
// of the part, which would hand the next step on twice.
TEST_F(BirdHall, AnIconTappedAsTheListLeavesChangesNothing) {
    toFoundation();
    ASSERT_TRUE(tapIcon(2));
    tapTick();
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_DIJI_BUILD);
    ListIconView* other = icon(1);
    // The tap goes to the icon's centre, so the icon must still be in view for the test to mean
    // anything.
    ASSERT_TRUE(inSight(other));
    tap(centreOf(other));
    EXPECT_EQ(DataManager::getInstance()->getMaoTouYingFangZi(), 2);
    EXPECT_EQ(sprite("fangzi/diji")->getPicturePath(), "ert_2/ert_maotouying/ert_fangzi/ert_diji2.png");
    seconds(2.1);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_ZHUTI);
    // Building the walls too gives a leftover callback from the foundation time to show itself as
    // a wrong step.
    seconds(1.0);
    tapTick();
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_ZHUTI_BUILD);
    seconds(2.1);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_WUDING) << "no stray build came back to an earlier step";
}

TEST_F(BirdHall, TheClearIconPreviewsTheFirstVariant) {
    toFoundation();
    Sprite* diji = sprite("fangzi/diji");
    ASSERT_TRUE(tapIcon(3));
    EXPECT_EQ(diji->getPicturePath(), "ert_2/ert_maotouying/ert_fangzi/ert_diji3.png");
    EXPECT_TRUE(diji->isVisible());
    EXPECT_EQ(diji->getOpacity(), 100) << "a faint preview";
    shot("bird-owl-preview");
    ASSERT_TRUE(tapIcon(0));
    // Icon 0 stores 1, not 0, so the picture name built from it is ert_diji1.png.
    EXPECT_EQ(DataManager::getInstance()->getMaoTouYingFangZi(), 1);
    EXPECT_EQ(diji->getPicturePath(), "ert_2/ert_maotouying/ert_fangzi/ert_diji1.png");
    EXPECT_EQ(diji->getOpacity(), 100);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_DIJI);
}

TEST_F(BirdHall, APartConfirmedWithoutAChoiceTakesTheLastVariant) {
    toFoundation();
    ASSERT_TRUE(tapIcon(4));
    tapTick();
    seconds(2.1);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_ZHUTI);
    seconds(1.0);
    // No icon is tapped for the walls or the roof, so the 4 kept from the foundation names both
    // pictures.
    tapTick();
    seconds(2.1);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_WUDING);
    seconds(1.0);
    tapTick();
    seconds(2.1);
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_ZHUANGSHI);
    EXPECT_EQ(sprite("fangzi/zhuti")->getPicturePath(), "ert_2/ert_maotouying/ert_fangzi/ert_zhuti4.png");
    EXPECT_EQ(sprite("fangzi/wuding")->getPicturePath(), "ert_2/ert_maotouying/ert_fangzi/ert_wuding4.png");
    EXPECT_EQ(sprite("fangzi/wuding")->getOpacity(), 255);
}

TEST_F(BirdHall, AddingTheListShownLeavesItAlone) {
    toFoundation();
    // Lets the slide-in end, so that the position read below is at rest and a new slide would show
    // up as a running action.
    seconds(1.0);
    const std::vector<ListIconView*> icons = list()->getIcons();
    TableView* table = list()->getTableView();
    const Vec2 at = list()->getPosition();
    const Vec2 offset = table->getContentOffset();
    ASSERT_EQ(icons.size(), 7u);
    hall->addList(FEIQIN_LIST_DIJI);
    frames(2);
    EXPECT_EQ(list()->getIcons(), icons);
    EXPECT_EQ(list()->getTableView(), table) << "no rebuild";
    EXPECT_EQ(list()->getPosition(), at) << "no slide-in";
    EXPECT_EQ(table->getContentOffset(), offset);
    EXPECT_EQ(list()->getNumberOfRunningActions(), 0u);
    hall->addList(FEIQIN_LIST_YUMAO1);
    // The foundation's list has seven icons, 0 to clear and 1 to 6 for the variants, so a count of
    // six shows the content has changed.
    EXPECT_EQ(list()->getIcons().size(), 6u) << "another list is built anew";
}

}  // namespace
