// The bird hall on windows of other shapes: the birds, the list's icons and
// its tick all lie inside the window, and a finger reaches them.
#include "BirdFixture.h"
#include "state/DataManager.h"

using namespace gametest;

namespace {

struct Window {
    const char* name;
    float w, h;
};
// The name ends the test's own name through the generator below, so it must be unique and free of
// spaces and dashes.
constexpr Window kWindows[] = {{"Wide1280x720", 1280, 720}, {"Tall1024x1024", 1024, 1024}, {"Large2048x1536", 2048, 1536}};

class BirdWindow : public BirdHall, public ::testing::WithParamInterface<Window> {
protected:
    Size winSize() const override { return {GetParam().w, GetParam().h}; }
    void expectOnScreen(Node* n, const std::string& what) {
        ASSERT_NE(n, nullptr) << what;
        // The centre stands for the whole node, and the limits are strict: a centre right on the
        // edge fails.
        const Vec2 c = centreOf(n);
        EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < GetParam().w && c.y < GetParam().h) << what << " at " << c.x << "," << c.y;
    }
};

TEST_P(BirdWindow, TheBirdsTheIconsAndTheTickAreWithinReach) {
    for (const char* bird : {"maotouying", "kongque", "ying"}) expectOnScreen(ui(std::string(bird) + "/shenti"), bird);
    toFoundation();
    expectOnScreen(list()->getUINode()->getChildByName("next"), "the tick");
    // Runs from the last icon to the first. Icon 6 must store 6, and so on down to 1, while the
    // clear icon 0 stores 1 as well.
    for (int n = 6; n >= 0; --n) {
        ASSERT_TRUE(tapIcon(n)) << "icon " << n;
        EXPECT_EQ(DataManager::getInstance()->getMaoTouYingFangZi(), n > 0 ? n : 1);
    }
    ASSERT_TRUE(tapIcon(5));
    shot(std::string("bird-window-") + GetParam().name);
    tapTick();
    EXPECT_EQ(hall->getStep(), FEIQIN_STEP_DIJI_BUILD);
    // One second into the build, the foundation must lie inside the window too.
    seconds(1.0);
    expectOnScreen(ui("fangzi/diji"), "the foundation");
}

INSTANTIATE_TEST_SUITE_P(Windows, BirdWindow, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& i) { return std::string(i.param.name); });

}  // namespace
