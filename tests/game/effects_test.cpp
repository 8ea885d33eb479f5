#include <cstdlib>

#include "GameFixture.h"
#include "fx/EffectManager.h"

using namespace gametest;

namespace {

class Effects : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        Director::getInstance()->runWithScene(Scene::create());
        node = Node::create();
        node->setContentSize({100, 80});
        Director::getInstance()->getRunningScene()->addChild(node);
    }
    EffectManager* fx() { return EffectManager::getInstance(); }
    Node* node = nullptr;
};

TEST_F(Effects, SquashRestartsAndEndsExactlyOnTheGivenScale) {
    fx()->playToFlatToInit(node, 1, 1);
    frames(6);  // mid-squash
    EXPECT_NE(node->getScaleX(), 1.0f);
    fx()->playToFlatToInit(node, 2, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    frames(6);
    EXPECT_NEAR(node->getScaleX(), 2 * 1.1f, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 3 * 0.7f, 1e-4);
    frames(6);
    EXPECT_NEAR(node->getScaleX(), 2 * 0.9f, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 3 * 1.1f, 1e-4);
    frames(6);
    EXPECT_EQ(node->getScaleX(), 2.0f);
    EXPECT_EQ(node->getScaleY(), 3.0f);
}

TEST_F(Effects, ToolArrivesFromTheNearerSideAndThenRocks) {
    struct Case {
        float x, startX;
    };
    for (Case c : {Case{512, 1536}, Case{300, -724}, Case{900, 1924}}) {
        node->stopAllActions();
        node->setRotation(0);
        node->setPosition(c.x, 200);
        node->setVisible(false);
        fx()->addToolEffect(node);
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(node->getPositionX(), c.startX) << c.x;
        frames(60);
        EXPECT_EQ(node->getPosition(), Vec2(c.x, 200));
        frames(30);
        EXPECT_NEAR(node->getRotation(), -15, 1e-3) << "rocking after it lands";
    }
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>(3, "daojuchuxian.mp3")));
}

TEST_F(Effects, BlinkPauseIsChosenOnceForEachEyelid) {
    srand48(7);
    fx()->addZhaYan(node);
    // Record how long each closed-eye phase and open-eye phase lasts.
    std::vector<int> hiddenRuns;
    int run = 0;
    for (int f = 0; f < 60 * 12; ++f) {
        frames(1);
        if (!node->isVisible()) {
            ++run;
        } else if (run > 0) {
            hiddenRuns.push_back(run);
            run = 0;
        }
    }
    // The first pause began between frames, so it shows one frame fewer.
    ASSERT_GE(hiddenRuns.size(), 6u);
    for (std::size_t i = 2; i < hiddenRuns.size(); ++i) EXPECT_EQ(hiddenRuns[i], hiddenRuns[1]);
    EXPECT_TRUE(hiddenRuns[1] == 90 || hiddenRuns[1] == 96 || hiddenRuns[1] == 102) << hiddenRuns[1];
}

TEST_F(Effects, PanelPopsUpAndDownWithoutHiding) {
    node->setVisible(false);
    fx()->addToBigUI(node);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getScaleX(), 0);
    frames(30);
    EXPECT_EQ(node->getScaleX(), 1);
    fx()->removeToBigUI(node);
    frames(30);
    EXPECT_EQ(node->getScaleX(), 0);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
