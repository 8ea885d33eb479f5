/*
 * Checks the two kinds of hand that HeadManager shows over a node: a pointing one and a clicking
 * one. The fixture puts tagged targets in MainLayer, the tests ask HeadManager for hands on them,
 * and the results are found by name among EffectLayer's children. The tests cover which hands may
 * coexist, how removal picks its hand, where a hand sits and how it moves over time.
 */
#include "GameFixture.h"
#include "app/EffectLayer.h"
#include "views/HeadManager.h"

using namespace gametest;

namespace {

class Hands : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        stage({MainLayer::getInstance(), EffectLayer::getInstance()});
        // The tags must differ, because removing a pointer by node matches on the tag.
        a = target(1, {200, 200});
        b = target(2, {600, 300});
    }
    // The layer owns the node through addChild, so the pointer returned here is only borrowed.
    Node* target(int tag, Vec2 at) {
        Node* n = Node::create();
        n->setTag(tag);
        n->setContentSize({100, 60});
        n->setPosition(at);
        MainLayer::getInstance()->addChild(n);
        return n;
    }
    // Looks at direct children only and returns a snapshot of raw pointers, so call it again after
    // adding or removing a hand.
    std::vector<Node*> named(const char* name) {
        std::vector<Node*> out;
        for (Node* c : EffectLayer::getInstance()->getChildren())
            if (c->getName() == name) out.push_back(c);
        return out;
    }
    HeadManager* heads() { return HeadManager::getInstance(); }
    Node *a = nullptr, *b = nullptr;
};

TEST_F(Hands, ClickHandReplacesEveryHandButAPointerKeepsTheClickHand) {
    heads()->addGuideHead(a, HEADPOSITION_TOP);
    heads()->addGuideHead(b, HEADPOSITION_TOP);
    EXPECT_EQ(named("tishiquan_head").size(), 2u);
    heads()->addClickHead(a, HEADPOSITION_CENTER);
    EXPECT_EQ(named("tishiquan_head").size(), 0u);
    EXPECT_EQ(named("click_head").size(), 1u);
    heads()->addGuideHead(b, HEADPOSITION_TOP);
    EXPECT_EQ(named("click_head").size(), 1u);
    heads()->addClickHead(b, HEADPOSITION_CENTER);
    EXPECT_EQ(named("click_head").size(), 1u) << "at most one click hand";
    EXPECT_EQ(named("click_head").front()->getLocalZOrder(), 101);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(Hands, PointerRemovalByNodeTakesOnlyTheMatchingTag) {
    // This node never gets a pointer itself, which shows that the tag decides, not the node's
    // identity.
    Node* sameTag = target(1, {800, 500});
    heads()->addGuideHead(a, HEADPOSITION_TOP);
    heads()->addGuideHead(b, HEADPOSITION_TOP);
    heads()->removeGuideHead(sameTag);  // shares a's tag, so it takes a's pointer
    auto left = named("tishiquan_head");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->getTag(), 2);
    heads()->removeGuideHead();
    EXPECT_TRUE(named("tishiquan_head").empty());
}

TEST_F(Hands, ClickHandSitsOnTheCentreOfAScaledNode) {
    a->setAnchorPoint({0.5f, 0.5f});
    a->setScale(2);
    heads()->addClickHead(a, HEADPOSITION_CENTER);
    Node* hand = named("click_head").front();
    EXPECT_EQ(hand->getPosition(), Vec2(200, 200));
    EXPECT_EQ(hand->getAnchorPoint(), Vec2(0.25f, 0.7f));
    // With the anchor at the corner, the centre moves by half the scaled size: 200 + 100 * 2 / 2 =
    // 300 and 200 + 60 * 2 / 2 = 260.
    a->setAnchorPoint({0, 0});
    heads()->addClickHead(a, HEADPOSITION_CENTER);
    EXPECT_EQ(named("click_head").front()->getPosition(), Vec2(300, 260));
}

TEST_F(Hands, ClickHandTapsAndThePointerBobs) {
    heads()->addClickHead(a, HEADPOSITION_CENTER);
    auto* hand = dynamic_cast<Sprite*>(named("click_head").front());
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPicturePath(), "head_click1.png");
    seconds(0.3);
    EXPECT_EQ(hand->getPicturePath(), "head_click2.png");
    seconds(0.3);
    EXPECT_EQ(hand->getPicturePath(), "head_click1.png");
    heads()->addGuideHead(b, HEADPOSITION_TOP);
    Node* pointer = named("tishiquan_head").front();
    EXPECT_EQ(pointer->getAnchorPoint(), Vec2(0.5f, 0));
    // One hop lasts 0.8 s: up 50 from 300 in the first half, back down in the second.
    seconds(0.4);
    EXPECT_NEAR(pointer->getPositionY(), 350, 1e-3) << "top of its hop";
    seconds(0.4);
    EXPECT_NEAR(pointer->getPositionY(), 300, 1e-3);
    heads()->removeClickHead();
    EXPECT_TRUE(named("click_head").empty());
}

}  // namespace
