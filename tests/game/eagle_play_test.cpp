// The whole way from launch into the bird hall and through the eagle's game,
// by touches alone, steering onto the birds the scene shows: one try lost to
// a vulture, the next one won, and back in the hall.
#include <chrono>
#include <iostream>

#include "EagleFixture.h"
#include "halls/feiqin/FeiQinGuanView.h"
#include "halls/feiqin/FeiQinStep.h"

using namespace gametest;

namespace {

class EaglePlay : public EaglePlayer {
protected:
    void SetUp() override {
        EaglePlayer::SetUp();
        started = std::chrono::steady_clock::now();
        MapView* map = walkToTheMap();
        ASSERT_NE(map, nullptr);
        Node* aviary = building(map, 2);
        ASSERT_NE(aviary, nullptr);
        tap(centreOf(aviary));
        hall = waitFor<FeiQinGuanView>(5);
        ASSERT_NE(hall, nullptr);
        seconds(2.5);  // the loading cover tiles away
    }
    void TearDown() override {
        liftFinger();
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "[ timing ] " << testName() << ": " << clock->now() << " s of game time in " << real << " s\n";
        RecordProperty("virtual_seconds", std::to_string(clock->now()));
        RecordProperty("real_seconds", std::to_string(real));
        EaglePlayer::TearDown();
    }
    FeiQinGuanView* hall = nullptr;
    std::chrono::steady_clock::time_point started;
};

TEST_F(EaglePlay, FromLaunchTheEagleLosesOnceThenCatchesSixAndFliesHome) {
    Node* eagleInHall = childAt(hall->getUINode(), "ying/shenti");
    ASSERT_NE(eagleInHall, nullptr);
    tap(centreOf(eagleInHall));
    game = waitForChild<FeiQinYingView>(hall, 2.0);
    ASSERT_NE(game, nullptr);
    ASSERT_NE(waitForChild<FeiQinDuiHuaView>(game, 2.0), nullptr);
    seconds(1.0);
    shot("eagle-hello");
    ASSERT_TRUE(closeKeeper());
    shot("eagle-countdown");
    ASSERT_TRUE(countDown());

    // The first try: two birds, then into a vulture.
    putFingerDown();
    catchUpTo(2);
    ASSERT_EQ(game->getCaught(), 2);
    flyIntoAVulture();
    ASSERT_EQ(game->getStep(), Step::STEP_LOST);
    liftFinger();
    ASSERT_NE(waitForChild<FailDuiHuaView>(game, 1.0), nullptr);
    seconds(0.6);
    shot("eagle-try-again");
    ASSERT_TRUE(closePanel());
    ASSERT_EQ(game->getStep(), Step::STEP_PREPARE);
    ASSERT_TRUE(countDown());
    EXPECT_EQ(score(), "0");

    // The second: six birds, keeping clear of every vulture.
    putFingerDown();
    catchUpTo(FeiQinYingView::kBirdsToWin);
    ASSERT_EQ(game->getStep(), Step::STEP_WON) << "caught " << game->getCaught();
    EXPECT_EQ(score(), "6");
    liftFinger();
    EXPECT_NE(childView<StepEndView>(game), nullptr) << "the stars";
    ASSERT_NE(childView<SuccessDuiHuaView>(game), nullptr);
    seconds(0.6);
    shot("eagle-well-done");
    ASSERT_TRUE(closePanel());
    ASSERT_EQ(game->getStep(), Step::STEP_LEAVE);
    RefPtr<Node> keep(game);
    seconds(1.2);
    EXPECT_EQ(game->getParent(), nullptr) << "the game has gone";
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE) << "the hall is back at its choice";
    seconds(2.0);
    shot("eagle-back-in-hall");
    EXPECT_NE(childAt(hall->getUINode(), "ying")->getOpacity(), NODE_ACTIVE) << "the eagle has had its turn";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u)
        << (AssetLog::getInstance().failures().empty() ? "" : AssetLog::getInstance().failures().front());
}

}  // namespace
