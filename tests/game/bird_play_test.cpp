// The whole way from launch into the bird hall, then the owl's house built
// again and the peacock dressed, by touches alone, reading the scene as a
// player reads the screen, each to its well-done panel and stars.
#include <chrono>
#include <iostream>

#include "BirdFixture.h"
#include "fx/ParManager.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

// The fixture plays the way through launch and map in SetUp, so a test body starts with the hall
// open and the cover gone. finish() holds the ending both birds share. Game time comes from
// `clock` and is moved on by seconds(), while `started` holds real time for the report in
// TearDown.
class BirdPlay : public BirdPlayer {
protected:
    void SetUp() override {
        BirdPlayer::SetUp();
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
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "[ timing ] " << testName() << ": " << clock->now() << " s of game time in " << real << " s\n";
        RecordProperty("virtual_seconds", std::to_string(clock->now()));
        RecordProperty("real_seconds", std::to_string(real));
        BirdPlayer::TearDown();
    }
    // The panel and the stars, then the hall as it was, the bird done with.
    void finish(const char* bird, const std::string& name) {
        // Call this with the hall at the bird's done step. An ASSERT that fails here returns from
        // finish() alone, so the test body still goes on to its own checks.
        ASSERT_NE(childView<SuccessDuiHuaView>(hall), nullptr);
        ASSERT_NE(childView<StepEndView>(hall), nullptr);
        seconds(1.0);
        shot(name + "-done");
        ASSERT_TRUE(closePanel());
        EXPECT_EQ(hall->getStep(), FEIQIN_STEP_FUWEI);
        // Closing the panel sets FEIQIN_STEP_FUWEI at once; the way back to choosing takes time
        // and has to be over within 2.2 s.
        seconds(2.2);
        EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
        shot(name + "-back");
        // A finished bird is no choice any more.
        tapBird(bird);
        // The greeting is up about 2.1 s after a bird is tapped, so 2.5 s is long enough for one
        // started by mistake to show.
        seconds(2.5);
        EXPECT_EQ(hall->getStep(), FEIQIN_STEP_CHOOSE);
        EXPECT_EQ(childView<FeiQinDuiHuaView>(hall), nullptr);
        // The streamed message is evaluated on failure alone, so front() is not called on an empty
        // list of failures.
        EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
    }
    // A running total over the effects played so far, so a caller takes the count before and after
    // and subtracts.
    int knocks() {
        int n = 0;
        for (const std::string& s : effectsPlayed()) n += s == "ert_2/chuizi.mp3";
        return n;
    }
    std::chrono::steady_clock::time_point started;
};

TEST_F(BirdPlay, FromLaunchTheOwlGetsANewHouse) {
    shot("bird-1-hall");
    tapBird("maotouying");
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_OWL);
    seconds(2.1);
    EXPECT_EQ(ui("maotouying")->getOpacity(), NODE_GONE) << "the owl leaves the picture";
    EXPECT_FALSE(ui("kongque")->isVisible());
    EXPECT_FLOAT_EQ(ui("fangzi")->getPositionX(), 512);
    shot("bird-owl-1-hello");
    ASSERT_TRUE(dismissKeeper());

    // A different variant from every list, each tapped where it shows.
    const struct {
        int choose;
        const char* part;
        // Serves both as the icon to tap and as the end of the file name: "diji" with 3 gives
        // ert_diji3.png.
        int variant;
    } house[] = {{FEIQIN_STEP_DIJI, "diji", 3}, {FEIQIN_STEP_ZHUTI, "zhuti", 5}, {FEIQIN_STEP_WUDING, "wuding", 2},
                 {FEIQIN_STEP_ZHUANGSHI, "zhuangshi", 6}, {FEIQIN_STEP_MEN, "men", 4}};
    for (const auto& p : house) {
        ASSERT_EQ(hall->getStep(), p.choose) << p.part;
        seconds(1.0);  // the list slides in
        ASSERT_TRUE(tapIcon(p.variant)) << p.part;
        Sprite* part = sprite(std::string("fangzi/") + p.part);
        const std::string picture =
            "ert_2/ert_maotouying/ert_fangzi/ert_" + std::string(p.part) + std::to_string(p.variant) + ".png";
        EXPECT_EQ(part->getPicturePath(), picture);
        EXPECT_EQ(part->getOpacity(), 100);
        shot(std::string("bird-owl-2-") + p.part + "-preview");
        const int before = knocks();
        tapTick();
        // Relies on the step values lying in pairs, the building step directly after its choosing
        // step.
        EXPECT_EQ(hall->getStep(), p.choose + 1);
        seconds(1.0);
        shot(std::string("bird-owl-3-") + p.part + "-hammer");
        // With the 1.0 s before the picture this makes 2.1 s, by which the part must be solid and
        // the hall on its next step.
        seconds(1.1);
        EXPECT_EQ(part->getOpacity(), 255) << p.part;
        EXPECT_EQ(knocks() - before, 4) << "four knocks of the hammer";
    }
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_OWL_FLIES);
    EXPECT_FALSE(ui("fangzi/dongkou")->isVisible());
    // The flight is checked in stages: 2.0 + 1.8 s to the owl in its door, then 1.0 s more to the
    // done step.
    seconds(2.0);
    shot("bird-owl-4-flight");
    seconds(1.8);
    EXPECT_TRUE(ui("fangzi/dongkou")->isVisible()) << "the owl looks out of its door";
    seconds(1.0);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_OWL_DONE);
    finish("maotouying", "bird-owl-5");
    EXPECT_EQ(ui("maotouying")->getOpacity(), NODE_GONE) << "it lives in the house now";
    EXPECT_EQ(ui("fangzi_huai")->getOpacity(), NODE_GONE);
    // The house was drawn to x 512 for the building; now it must be back at its own place and
    // size, with the chosen parts still showing.
    EXPECT_FLOAT_EQ(ui("fangzi")->getPositionX(), FeiQinGuanView::kFangZiX);
    EXPECT_FLOAT_EQ(ui("fangzi")->getScaleX(), 1);
    for (const auto& p : house) EXPECT_TRUE(ui(std::string("fangzi/") + p.part)->isVisible()) << p.part;
}

TEST_F(BirdPlay, FromLaunchThePeacockIsDressedInThreeFans) {
    tapBird("kongque");
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK);
    seconds(2.1);
    EXPECT_FLOAT_EQ(ui("kongque")->getPositionX(), 512);
    EXPECT_FALSE(ui("fangzi")->isVisible());
    ASSERT_TRUE(dismissKeeper());
    Node* hen = ui("kongque/kongque_mu");
    // Read before the fans are chosen, as the spot where she must stand again once
    // FEIQIN_STEP_SHIAI is 1.1 s old.
    const Vec2 home = hen->getPosition();  // she waits there, hidden
    const struct {
        int choose;
        const char* layer;
        int variant;
    } fans[] = {{FEIQIN_STEP_YUMAO1, "yumao1", 2}, {FEIQIN_STEP_YUMAO2, "yumao2", 5}, {FEIQIN_STEP_YUMAO3, "yumao3", 1}};
    for (const auto& f : fans) {
        ASSERT_EQ(hall->getStep(), f.choose) << f.layer;
        seconds(1.0);
        ASSERT_TRUE(tapIcon(f.variant)) << f.layer;
        Sprite* fan = sprite(std::string("kongque/") + f.layer);
        // Unlike the house pictures, these have an underscore before the variant: "yumao1" with 2
        // gives ert_yumao1_2.png.
        EXPECT_EQ(fan->getPicturePath(), "ert_2/ert_kongque/ert_gong/ert_" + std::string(f.layer) + "_" +
                                             std::to_string(f.variant) + ".png");
        EXPECT_EQ(fan->getOpacity(), 100);
        shot(std::string("bird-peacock-1-") + f.layer + "-preview");
        tapTick();
        EXPECT_EQ(hall->getStep(), f.choose + 1);
        seconds(0.5);
        shot(std::string("bird-peacock-2-") + f.layer + "-sparkle");
        seconds(1.6);
        EXPECT_EQ(fan->getOpacity(), 255) << f.layer;
    }
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_SHIAI);
    EXPECT_TRUE(hen->isVisible());
    // By 1.1 s she is home and he has moved from 512 to 700; the done step follows by 2.1 s.
    seconds(1.1);
    EXPECT_EQ(hen->getPosition(), home) << "the peahen has come";
    EXPECT_FLOAT_EQ(ui("kongque")->getPositionX(), 700);
    EXPECT_NE(childView<ParticleSystem>(ui("kongque/par")), nullptr) << "hearts rise";
    shot("bird-peacock-3-hearts");
    seconds(1.0);
    ASSERT_EQ(hall->getStep(), FEIQIN_STEP_PEACOCK_DONE);
    finish("kongque", "bird-peacock-4");
    // The peacock stays in the hall at NODE_CHOSEN, where the owl ended at NODE_GONE.
    EXPECT_EQ(ui("kongque")->getOpacity(), NODE_CHOSEN);
    EXPECT_FLOAT_EQ(ui("kongque")->getPositionX(), FeiQinGuanView::kKongQueX);
    // The eagle is still there to be chosen.
    tapBird("ying");
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_EAGLE);
    seconds(1.1);
    EXPECT_NE(childView<FeiQinYingView>(hall), nullptr);
}

}  // namespace
