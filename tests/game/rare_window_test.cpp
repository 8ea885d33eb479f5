// The rare hall's cares on windows of other shapes: everything a child has
// to reach lies inside the window.
#include "RareFixture.h"
#include "views/HeadManager.h"

using namespace gametest;

namespace {

struct Window {
    const char* name;
    float w, h;
};
constexpr Window kWindows[] = {{"Wide1280x720", 1280, 720}, {"Tall1024x1024", 1024, 1024}, {"Large2048x1536", 2048, 1536}};

class RareWindow : public RareHall, public ::testing::WithParamInterface<Window> {
protected:
    Size winSize() const override { return {GetParam().w, GetParam().h}; }
    void expectOnScreen(Node* n, const std::string& what) {
        ASSERT_NE(n, nullptr) << what;
        const Vec2 c = centreOf(n);
        EXPECT_TRUE(c.x > 0 && c.y > 0 && c.x < GetParam().w && c.y < GetParam().h) << what << " at " << c.x << "," << c.y;
    }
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
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

INSTANTIATE_TEST_SUITE_P(Windows, RareWindow, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& row) { return std::string(row.param.name); });

}  // namespace
