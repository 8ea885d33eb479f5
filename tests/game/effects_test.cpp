/*
 * Plays effects on a bare node and compares its scale, position, visibility, opacity and sounds at
 * chosen moments. The first fixture runs its node in a plain scene; the second stages the main and
 * effect layers and hangs the node in an offset holder, so that its own position and its world
 * position differ. The expected numbers depend on how far the clock has been advanced, so the
 * order and length of the frames() and seconds() calls are part of each check.
 */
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

// The second call arrives six frames into the first squash. From there the scales are multiples of
// the given pair (2, 3): 2.2 and 2.1 after six frames, 1.8 and 3.3 after twelve, and after
// eighteen the pair itself, compared exactly so that no rounding drift is left.
TEST_F(Effects, SquashRestartsAndEndsExactlyOnTheGivenScale) {
    fx()->playToFlatToInit(node, 1, 1);
    frames(6);  // mid-squash
    EXPECT_NE(node->getScaleX(), 1.0f);
    fx()->playToFlatToInit(node, 2, 3);
    // One running action shows that the first squash was replaced; two at once would both write
    // the scale.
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
    // The start lies 1024 points from the goal on the nearer side: 300 - 1024 = -724 from the
    // left, 900 + 1024 = 1924 from the right. The exact middle, 512, counts as right.
    for (Case c : {Case{512, 1536}, Case{300, -724}, Case{900, 1924}}) {
        // From the second case on, the rocking of the case before would otherwise go on turning
        // the node.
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
            // A stretch is stored when the node shows again, so one still hidden when the loop
            // ends is left out rather than counted short.
            hiddenRuns.push_back(run);
            run = 0;
        }
    }
    // The first pause began between frames, so it shows one frame fewer.
    ASSERT_GE(hiddenRuns.size(), 6u);
    // Index 0 is the shorter first pause, so index 1 sets the length that the later ones must
    // repeat.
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
    // Shrinking to zero leaves the visible flag set; hiding the panel is a separate step.
    EXPECT_TRUE(node->isVisible());
}

}  // namespace

#include "app/EffectLayer.h"
#include "fx/ParManager.h"

namespace {

class Particles : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        stage({MainLayer::getInstance(), EffectLayer::getInstance()});
        node = Node::create();
        node->setContentSize({140, 210});
        node->setPosition(300, 200);
        holder = Node::create();
        // With the node at (300, 200) inside it, the node's world place is (400, 250), the origin
        // of the effect positions expected below.
        holder->setPosition(100, 50);
        holder->addChild(node);
        MainLayer::getInstance()->addChild(holder);
    }
    // Keeps the layer's child order, which lets a test tell the first trail from the second by
    // index.
    std::vector<ParticleSystem*> effects() {
        std::vector<ParticleSystem*> out;
        for (Node* c : EffectLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(c)) out.push_back(p);
        return out;
    }
    Node* holder = nullptr;
    Node* node = nullptr;
};

TEST_F(Particles, EffectLayerParticlesSitAtTheNodesWorldPlaceScaledToTheScreen) {
    Director::getInstance()->setWinSize({1280, 720});
    ParManager::getInstance()->addChuXianParticle(node);
    auto list = effects();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->getPosition(), Vec2(400, 250));
    // 720 / 768 = 0.9375 is smaller than 1280 / 1024 = 1.25, so the height decides the scale.
    EXPECT_FLOAT_EQ(list[0]->getScaleX(), 0.9375f);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"lingling.mp3"}));
    seconds(3);
    AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(effects().empty()) << "a finished sparkle removes itself";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Particles, NodeParticleIsAChildAtAFractionOfItsSizeAndUnscaled) {
    Node* p = ParManager::getInstance()->addNodeParticle("particle/chuxian/xiaoxing.plist", node, 0.5f, 0.25f);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getParent(), node);
    EXPECT_EQ(p->getPosition(), Vec2(70, 52.5f));
    EXPECT_EQ(p->getScaleX(), 1.0f);
}

TEST_F(Particles, SmallSuccessPicksOneOfThreeAndSoundsWhenAsked) {
    srand48(3);
    for (int i = 0; i < 12; ++i) {
        ParManager::getInstance()->addWanChengXiaoParticle(node, i % 2 == 0);
        frames(1);  // one sound a frame is heard
    }
    EXPECT_EQ(effects().size(), 12u);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>(6, "wancheng.mp3")));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The path is laid out in sevenths of the node, 20 points across and 30 up. After a third of a
// second the first trail is at (400 + 120, 250 + 30) and the second at x 420; after two seconds
// they end at x 440 and x 500.
TEST_F(Particles, ChangeOfClothesTrailsZigZagUpTheNodeInTwoSeconds) {
    ParManager::getInstance()->addHuanZhuangParticle(node, true);
    auto list = effects();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->getPosition(), Vec2(400, 250)) << "the first starts at the node's corner (0, 0)";
    EXPECT_EQ(list[1]->getPosition(), Vec2(540, 250)) << "the second at (w, 0)";
    seconds(1.0 / 3);  // one sixth of the way: the first control point
    EXPECT_NEAR(list[0]->getPositionX(), 400 + 6 * 140 / 7.0f, 1e-2);
    EXPECT_NEAR(list[0]->getPositionY(), 250 + 210 / 7.0f, 1e-2);
    EXPECT_NEAR(list[1]->getPositionX(), 400 + 140 / 7.0f, 1e-2);
    seconds(5.0 / 3);
    EXPECT_NEAR(list[0]->getPositionX(), 400 + 2 * 140 / 7.0f, 1e-3);
    EXPECT_NEAR(list[0]->getPositionY(), 250 + 6 * 210 / 7.0f, 1e-3);
    EXPECT_NEAR(list[1]->getPositionX(), 400 + 5 * 140 / 7.0f, 1e-3);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"huanzhuang.mp3"}));
    // Without the flag one trail is added instead of two; the finished pair is still on the layer,
    // which makes three.
    ParManager::getInstance()->addHuanZhuangParticle(node, false);
    EXPECT_EQ(effects().size(), 3u);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Particles, CheckMarkTransitionCoverAndCameraFlash) {
    EffectManager::getInstance()->addDuiGou(node);
    ASSERT_EQ(node->getChildrenCount(), 1u);
    Node* tick = node->getChildren().front();
    EXPECT_EQ(tick->getPosition(), Vec2(70, 0));
    EXPECT_EQ(tick->getAnchorPoint(), Vec2(0.5f, 0));
    seconds(0.3);
    EXPECT_EQ(tick->getScaleX(), 1.0f) << "the squash ends at its own size";

    EffectManager::getInstance()->addZhuanChang();
    Node* cover = EffectLayer::getInstance()->getChildren().back();
    EXPECT_EQ(cover->getLocalZOrder(), 200);
    EXPECT_EQ(cover->getOpacity(), 0);
    seconds(0.5);
    EXPECT_EQ(cover->getOpacity(), 255);
    seconds(1.0);
    EXPECT_EQ(cover->getOpacity(), 255) << "opaque for a second";
    // Leaving the layer could free the cover, so the test holds a reference until it has read the
    // parent. The fade takes half a second in, one second opaque and half a second out.
    cover->retain();
    seconds(0.5);
    EXPECT_EQ(cover->getParent(), nullptr);
    cover->release();

    EffectManager::getInstance()->addPrintScreen();
    Node* flash = EffectLayer::getInstance()->getChildren().back();
    EXPECT_EQ(flash->getOpacity(), 100);
    EXPECT_FLOAT_EQ(flash->getBoundingBox().size.width, 1024);
    flash->retain();
    seconds(0.2);
    EXPECT_EQ(flash->getParent(), nullptr);
    flash->release();
    EXPECT_EQ(effectsPlayed().back(), "printscreen/xiangji.mp3");
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

}  // namespace
