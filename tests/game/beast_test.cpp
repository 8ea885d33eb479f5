#include "BeastFixture.h"

using namespace gametest;

namespace {

TEST_F(Beast, HallIsBuiltAsLaidOut) {
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    for (const char* group : {"shizi/paopao", "shizi/shui", "shizi/luanfa"}) {
        ASSERT_FALSE(members(ui(group)).empty()) << group;
        for (Node* n : members(ui(group))) EXPECT_EQ(n->getOpacity(), 1) << group;
    }
    for (const char* group : {"shizi/toufa", "shizi/yezi"})
        for (Node* n : members(ui(group))) EXPECT_EQ(n->getOpacity(), 255) << group;
    EXPECT_FALSE(ui("laohu/yanjing")->isVisible());
    EXPECT_TRUE(ui("laohu/yanjing_huai")->isVisible());
    EXPECT_FALSE(hall->getShiZiTool()->isVisible());
    EXPECT_FALSE(hall->getLaoHuTool()->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// ---- choosing, and each tray's own steps ----

TEST_F(Beast, ATreatedAnimalIgnoresASecondTap) {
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
    auto buzzing = [] {
        for (const LOOPEFFECT& l : SoundManager::getInstance()->getLoopList())
            if (l.name == "ert_3/cangying.mp3") return true;
        return false;
    };
    EXPECT_FALSE(buzzing());
    chooseLion();
    EXPECT_TRUE(buzzing());
    lionDrag("jiandao", centres(members(ui("shizi/toufa"), 255)));
    seconds(1.1);
    lionDrag("muyulu", centres(members(ui("shizi/paopao"))));
    seconds(1.1);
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
    ASSERT_NE(hall->getZuiView(), nullptr);
    treatTiger();
    EXPECT_TRUE(successShown());
    seconds(0.6);
    EXPECT_EQ(hall->getZuiView(), nullptr);
    EXPECT_EQ(child<MengShouLaoHuZuiView>(), nullptr) << "the close-up has closed";
    EXPECT_EQ(hall->getChildByName("laohu_ya_view"), nullptr);
    EXPECT_TRUE(ui("laohu/yanjing")->isVisible());
    EXPECT_FALSE(ui("laohu/yanjing_huai")->isVisible());
    EXPECT_FALSE(ui("laohu/bao")->isVisible());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// Which tool each tray brings in at a step, as the hall hands every step to both.
struct TrayRow {
    int step;
    const char* lion;   // null: the lion's tray brings nothing
    const char* tiger;  // null: nothing of the tiger's shows
};
class BeastTrays : public Beast, public ::testing::WithParamInterface<TrayRow> {};

TEST_P(BeastTrays, EachTrayPresentsOnlyItsOwnStepsTool) {
    const TrayRow row = GetParam();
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
    hall->getShiZiTool()->changeStep(row.step);
    hall->getLaoHuTool()->changeStep(row.step);
    seconds(1.2);
    std::vector<std::string> lionWant, tigerWant;
    if (row.lion) lionWant.push_back(row.lion);
    if (row.tiger) tigerWant.push_back(row.tiger);
    EXPECT_EQ(shown(lionTools), lionWant);
    EXPECT_EQ(shown(tigerTools), tigerWant);
    if (row.tiger) {
        Node* t = tigerTools->getChildByName(row.tiger);
        EXPECT_EQ(t->getOpacity(), 255);
        EXPECT_NEAR(centreOf(t).x, 930, 40) << "it has flown in to its place";
    }
}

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
    void SetUp() override { GameFixture::SetUp(); }  // straight from launch
    template <class V>
    V* waitFor(double limit) {
        for (int f = 0; f < limit * 60; ++f) {
            if (auto* v = dynamic_cast<V*>(mainView())) return v;
            frames(1);
        }
        return nullptr;
    }
};

TEST_F(BeastFirstPlay, FromLaunchTheLionIsGroomedAndTheTigersTeethAreMadeWell) {
    HomeView* home = waitFor<HomeView>(3);
    ASSERT_NE(home, nullptr);
    seconds(4.5);
    tap(centreOf(home->getUINode()->getChildByName("start")));
    DuiBaiView* hello = waitFor<DuiBaiView>(4);
    ASSERT_NE(hello, nullptr);
    seconds(2.0);
    tap(centreOf(hello->getUINode()->getChildByTag(1)));
    MapView* map = waitFor<MapView>(4);
    ASSERT_NE(map, nullptr);
    seconds(2.0);
    Node* building = nullptr;
    for (Node* c : map->getUINode()->getChildren())
        if (c->getName() == "level" && c->getTag() == 3) building = c;
    ASSERT_NE(building, nullptr);
    tap(centreOf(building));
    hall = waitFor<MengShouGuanView>(5);
    ASSERT_NE(hall, nullptr);
    seconds(2.5);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-01-hall");
    chooseLion();
    groomLion(true);
    seconds(1.0);
    ASSERT_TRUE(successShown());
    shot("beast-12-lion-done");
    tap({512, 100});
    seconds(1.5);
    ASSERT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-12-lion-back");
    chooseTiger();
    treatTiger(true);
    seconds(0.6);
    ASSERT_TRUE(successShown());
    shot("beast-29-tiger-done");
    tap({512, 100});
    seconds(1.5);
    EXPECT_EQ(hall->getStep(), MENGSHOU_STEP_CHOOSE);
    shot("beast-30-both-back");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

}  // namespace
