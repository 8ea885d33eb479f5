/*
 * Checks the hall where an animal is chosen: its starting scene, the opening of a care view by
 * touch, and the return from one. The hall's step and an animal's opacity together carry the
 * state: a chosen animal turns NODE_CHOSEN, and the hall stays on that animal's step until the
 * care view has gone. Waits of about a second follow each opening or closing, since the views come
 * and go over time.
 */
#include "RareFixture.h"
#include "app/ButtonLayer.h"

using namespace gametest;

namespace {

TEST_F(RareHall, IsBuiltAsLaidOutWithNothingMissing) {
    EXPECT_EQ(hall->getStep(), ZHENXI_STEP_CHOOSE);
    // The hall's own table drives the loop, so an animal added there is checked here without a
    // change to the test.
    for (const ZhenXiGuanView::Animal& a : ZhenXiGuanView::kAnimals) {
        Node* group = hallPart(a.node);
        ASSERT_NE(group, nullptr) << a.node;
        EXPECT_EQ(group->getOpacity(), NODE_ACTIVE) << a.node;
        EXPECT_FALSE(group->getChildren().empty()) << a.node;
    }
    for (const char* lid : {"xiongmao/yanpi", "huhou/shenti/tou/yanpi"}) {
        ASSERT_NE(hallPart(lid), nullptr) << lid;
        // Blinking is judged by a running action on the lid, not by watching it move.
        EXPECT_GT(hallPart(lid)->getNumberOfRunningActions(), 0u) << lid << " blinks";
    }
    ASSERT_NE(hallPart("huhou/shang"), nullptr);
    EXPECT_TRUE(hallPart("huhou/shang")->isVisible());
    EXPECT_TRUE(ButtonLayer::getInstance()->getItem("next")->isVisible());
    shot("rare-hall");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// The care view is named by its class name as text, so one test body can look for three different
// types.
struct Choice {
    const char* animal;
    int step;
    const char* care;
};
constexpr Choice kChoices[] = {
    {"xiongmao", ZHENXI_STEP_PANDA, "ZhenXiXiongMaoView"},
    {"bianselong", ZHENXI_STEP_CHAMELEON, "ZhenXiBianSeLongView"},
    {"huhou", ZHENXI_STEP_LEMUR, "ZhenXiHuHouView"},
};

class RareChoice : public RareHall, public ::testing::WithParamInterface<Choice> {};

// A touch that begins on an animal and ends far away still starts its care;
// then the hall claims nothing and the care view above gets the touches.
TEST_P(RareChoice, ATouchBegunOnTheAnimalOpensItsCareWhereverItEnds) {
    const Choice& c = GetParam();
    Node* group = hallPart(c.animal);
    press(centreOf(group->getChildren().front()), {1000, 20});
    EXPECT_EQ(hall->getStep(), c.step);
    EXPECT_EQ(group->getOpacity(), NODE_CHOSEN);
    EXPECT_FALSE(ButtonLayer::getInstance()->getItem("next")->isVisible());
    seconds(1.1);
    Node* care = nullptr;
    // Wrapping the name in std::string compares the characters; two char pointers would compare
    // addresses.
    for (Node* n : hall->getChildren())
        if (std::string(n->getClassName()) == c.care) care = n;
    ASSERT_NE(care, nullptr) << c.care;
    EXPECT_EQ(countOf(hostCalls(), "showAdmobInterstitial ()V"), 1);
    for (const ZhenXiGuanView::Animal& other : ZhenXiGuanView::kAnimals) {
        if (std::string(other.node) == c.animal) continue;
        tap(centreOf(hallPart(other.node)->getChildren().front()));
        EXPECT_EQ(hall->getStep(), c.step) << "the hall claims nothing while " << c.care << " is up";
        EXPECT_EQ(hallPart(other.node)->getOpacity(), NODE_ACTIVE);
    }
    // A child that is no StepMachine adds 0, so a total of 1 shows that the taps on the other
    // animals opened no second view beneath this one.
    int cares = 0;
    for (Node* n : hall->getChildren()) cares += dynamic_cast<StepMachine*>(n) != nullptr;
    EXPECT_EQ(cares, 1);
}

INSTANTIATE_TEST_SUITE_P(Animals, RareChoice, ::testing::ValuesIn(kChoices),
                         [](const ::testing::TestParamInfo<Choice>& row) { return std::string(row.param.animal); });

TEST_F(RareHall, TheAnimalJustCaredForStaysPutAndTheOthersStillOpen) {
    auto* hunt = choose<ZhenXiBianSeLongView>(hall, "bianselong");
    ASSERT_NE(hunt, nullptr);
    // Straight to the way back: the plays from launch finish each care by touch.
    hunt->changeStep(BIANSELONG_STEP_BACK);
    // The view leaves the hall during this wait, so hunt must not be used after it; later checks
    // search the hall again.
    seconds(1.2);
    EXPECT_EQ(hall->getStep(), ZHENXI_STEP_CHOOSE);
    EXPECT_EQ(childView<ZhenXiBianSeLongView>(hall), nullptr) << "the care view has gone";
    EXPECT_TRUE(ButtonLayer::getInstance()->getItem("next")->isVisible());
    tap(centreOf(hallPart("bianselong")->getChildren().front()));
    EXPECT_EQ(hall->getStep(), ZHENXI_STEP_CHOOSE);
    // Waits as long as an opening takes, so a care view that came late would still be noticed.
    seconds(1.2);
    EXPECT_EQ(childView<ZhenXiBianSeLongView>(hall), nullptr);
    EXPECT_NE(choose<ZhenXiHuHouView>(hall, "huhou"), nullptr);
    EXPECT_EQ(hall->getStep(), ZHENXI_STEP_LEMUR);
}

TEST_F(RareHall, ATouchOffTheAnimalsIsNotClaimed) {
    // The point lies outside the animals, so neither the step nor any animal's opacity may change.
    tap({512, 740});
    EXPECT_EQ(hall->getStep(), ZHENXI_STEP_CHOOSE);
    for (const ZhenXiGuanView::Animal& a : ZhenXiGuanView::kAnimals) EXPECT_EQ(hallPart(a.node)->getOpacity(), NODE_ACTIVE);
}

}  // namespace
