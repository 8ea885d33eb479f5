// The bird hall on windows of other shapes: the birds, the list's icons and
// its tick all lie inside the window, and a finger reaches them.
#include "BirdFixture.h"
#include "OtherWindows.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

using BirdWindow = OnWindow<BirdHall>;

TEST_P(BirdWindow, TheBirdsTheIconsAndTheTickAreWithinReach) {
    for (const char* bird : {"maotouying", "kongque", "ying"}) expectOnScreen(ui(std::string(bird) + "/shenti"), bird);
    toFoundation();
    expectOnScreen(list()->getUINode()->getChildByName("next"), "the tick");
    for (int n = 6; n >= 0; --n) {
        ASSERT_TRUE(tapIcon(n)) << "icon " << n;
        EXPECT_EQ(DataManager::getInstance()->getMaoTouYingFangZi(), n > 0 ? n : 1);
    }
    ASSERT_TRUE(tapIcon(5));
    shot(std::string("bird-window-") + GetParam().name);
    tapTick();
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_DIJI_BUILD);
    seconds(1.0);
    expectOnScreen(ui("fangzi/diji"), "the foundation");
}

INSTANTIATE_TEST_SUITE_P(Windows, BirdWindow, ::testing::ValuesIn(kWindows), windowName);

}  // namespace
