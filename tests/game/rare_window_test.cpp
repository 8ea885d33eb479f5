// The rare hall's cares on windows of other shapes: everything a child has
// to reach lies inside the window.
#include "OtherWindows.h"
#include "RareFixture.h"
#include "views/HeadManager.h"

using namespace gametest;

namespace {

// The test below runs once for each entry of kWindows, and GetParam() gives the entry in use. Its
// name goes into prefix(), which keeps the screenshots of one window shape apart from those of
// another.
class RareWindow : public OnWindow<RareHall> {
protected:
    // A null group ends this helper but not the test that called it, which carries on with its
    // next check. The direct children are checked one by one, not the group node itself or
    // anything deeper, and a group with no children passes.
    void expectAllOnScreen(Node* group, const std::string& what) {
        ASSERT_NE(group, nullptr) << what;
        for (Node* c : group->getChildren()) expectOnScreen(c, what);
    }
    // Straight back to choosing, the care's hands with it (the plays from
    // launch finish every care by touch).
    void leave(Node* care) {
        HeadManager::getInstance()->removeClickHead();
        HeadManager::getInstance()->removeGuideHead();
        care->removeFromParent();
        hall->changeStep(ZHENXI_STEP_CHOOSE);
    }
    std::string prefix() const { return std::string("rare-window-") + GetParam().name + "-"; }
};

TEST_P(RareWindow, EveryThingToReachIsInsideTheWindow) {
    for (const ZhenXiGuanView::Animal& a : ZhenXiGuanView::kAnimals) expectOnScreen(hallPart(a.node), a.node);
    shot(prefix() + "hall");

    auto* panda = choose<ZhenXiXiongMaoView>(hall, "xiongmao");
    ASSERT_NE(panda, nullptr);
    // In all three cares the keeper is closed before anything is measured, and a failure to close
    // it ends the test.
    ASSERT_TRUE(closeKeeper(panda));
    for (const char* n : {"xiongmao/face", "xiongmao/duzi", "zhuozi/zhuzi", "zhuozi/qishui", "zhuozi/dangao", "zhuozi/miaocuijiao"})
        expectOnScreen(part(panda, n), n);
    expectAllOnScreen(part(panda, "paopao"), "bubbles");
    shot(prefix() + "panda");
    leave(panda);

    auto* hunt = choose<ZhenXiBianSeLongView>(hall, "bianselong");
    ASSERT_NE(hunt, nullptr);
    ASSERT_TRUE(closeKeeper(hunt));
    expectAllOnScreen(part(childView<ZhenXiBianSeLongToolView>(hunt), "tool/yanse"), "swatches");
    expectOnScreen(part(hunt, "bianselong/shenti"), "chameleon");
    expectOnScreen(part(hunt, "kuang"), "counter");
    shot(prefix() + "hunt");
    leave(hunt);

    auto* lemur = choose<ZhenXiHuHouView>(hall, "huhou");
    ASSERT_NE(lemur, nullptr);
    ASSERT_TRUE(closeKeeper(lemur));
    seconds(1.2);
    for (const char* g : {"huaci", "shangkou", "chuangketie", "bao", "zhe"}) expectAllOnScreen(part(lemur, g), g);
    for (const char* n : {"yanyaoshui_ping", "yanjing_hong", "jindutiao"}) expectOnScreen(part(lemur, n), n);
    expectAllOnScreen(part(lemur->getTray(), "tool/tool1"), "tools");
    shot(prefix() + "lemur");
    // The text after << is evaluated only when the comparison fails, so front() is not called on
    // an empty list when the count is zero.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

INSTANTIATE_TEST_SUITE_P(Windows, RareWindow, ::testing::ValuesIn(kWindows), windowName);

}  // namespace
