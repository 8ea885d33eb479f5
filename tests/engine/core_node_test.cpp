/*
 * Checks how nodes live in a tree: entering and leaving the scene, running actions and schedules,
 * ordering, references and geometry. The NodeTree tests work with the fixture's running scene, and
 * some use a node that logs its hooks to a shared list. The NodeGeometry tests need no scene, so
 * they build loose nodes and drain the autorelease pool themselves to free them.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Filled by the Recorder nodes, destructors included, so it is emptied before each NodeTree test.
std::vector<std::string> g_hooks;

class Recorder : public Node {
public:
    static Recorder* create(const std::string& name) {
        auto* r = createAutoreleased<Recorder>();
        r->setName(name);
        return r;
    }
    // Logging before the base call here and after it in onExit is what makes the order visible,
    // since the base calls pass the event on to the children.
    void onEnter() override {
        g_hooks.push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        g_hooks.push_back("exit " + getName());
    }
    ~Recorder() override { g_hooks.push_back("gone " + getName()); }
};

class NodeTree : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_hooks.clear();
    }
};

TEST_F(NodeTree, EnterParentFirstExitChildrenFirst) {
    Recorder* a = Recorder::create("a");
    Recorder* b = Recorder::create("b");
    a->addChild(b);
    b->addChild(Recorder::create("c"));
    EXPECT_TRUE(g_hooks.empty()) << "nothing enters outside the running scene";
    scene->addChild(a);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"enter a", "enter b", "enter c"}));
    g_hooks.clear();
    a->removeFromParent();
    // The pool still holds the reference from create(). Until it is drained the nodes stay alive
    // and no "gone" line appears.
    AutoreleasePool::getInstance().drain();
    // The parent is gone first because its destructor logs before the Node part lets go of the
    // children.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"exit c", "exit b", "exit a", "gone a", "gone b", "gone c"}));
}

TEST_F(NodeTree, ActionsAndSchedulesWaitForEnter) {
    Node* n = Node::create();
    // No parent holds the node during the first 60 frames, so the test keeps its own reference.
    n->retain();
    int ticks = 0;
    n->runAction(MoveTo::create(0.5f, Vec2(50, 0)));
    n->schedule([&](float) { ++ticks; }, "tick");
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    EXPECT_EQ(ticks, 0);
    scene->addChild(n);
    // The move starts counting when the node enters. The second that passed before must not be
    // made up for.
    frames(29);
    EXPECT_LT(n->getPositionX(), 50);
    frames(1);
    EXPECT_EQ(n->getPositionX(), 50);
    EXPECT_EQ(ticks, 30);
    n->release();
}

TEST_F(NodeTree, PauseStopsActionsAndSchedulesUntilResume) {
    Node* n = addNode();
    int ticks = 0;
    n->runAction(MoveBy::create(1.0f, Vec2(60, 0)));
    n->schedule([&](float) { ++ticks; }, "tick");
    frames(30);
    // The move covers one unit per frame, so x and the tick count should both stand still at 30
    // while paused.
    n->pause();
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    EXPECT_EQ(ticks, 30);
    n->resume();
    frames(30);
    EXPECT_EQ(n->getPositionX(), 60);
    EXPECT_EQ(ticks, 60);
}

TEST_F(NodeTree, ZOrderThenArrival) {
    Node* p = addNode();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    p->addChild(a, 1);
    p->addChild(b, -1);
    p->addChild(c, 1);
    // Lower z comes first, and equal z keeps the order of arrival, so a stays ahead of c.
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, a, c}));
    a->setLocalZOrder(1);  // re-setting moves it behind its equals
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, c, a}));
}

TEST_F(NodeTree, LookupByNameAndTag) {
    Node* p = addNode();
    p->addChild(Node::create(), 0, "cat");
    p->addChild(Node::create(), 0, 5);
    EXPECT_NE(p->getChildByName("cat"), nullptr);
    EXPECT_EQ(p->getChildByName("dog"), nullptr);
    EXPECT_NE(p->getChildByTag(5), nullptr);
    p->removeChildByTag(5);
    EXPECT_EQ(p->getChildByTag(5), nullptr);
}

TEST_F(NodeTree, ParentHoldsAReferenceAndRemovalReleasesIt) {
    Node* p = addNode();
    Node* c = Node::create();
    p->addChild(c);
    // Draining drops the reference from create() and leaves just the parent's.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(c->getReferenceCount(), 1u);
    // The count goes to 2 here and back to 1 on removal. Without this reference c would be
    // destroyed before it could be checked.
    c->retain();
    p->removeChild(c);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    EXPECT_EQ(c->getParent(), nullptr);
    c->release();
}

TEST_F(NodeTree, FailedInitYieldsNull) {
    struct Failing : Node {
        bool init() override { return false; }
    };
    // The helper runs init() and returns null when it fails, so callers must be ready for null.
    EXPECT_EQ(createAutoreleased<Failing>(), nullptr);
}

TEST_F(NodeTree, RemoveAllChildrenCleansUp) {
    Node* p = addNode();
    Node* c = Node::create();
    p->addChild(c);
    c->retain();
    c->runAction(MoveBy::create(1, Vec2(1, 1)));
    p->removeAllChildren();
    EXPECT_EQ(c->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(c->isRunning());
    c->release();
}

TEST(NodeGeometry, RotationIsClockwiseOnScreen) {
    Node* n = Node::create();
    n->setRotation(90);
    // The y axis points up, so a quarter turn clockwise takes (1,0) to (0,-1).
    Vec2 p = n->getNodeToParentTransform().apply(Vec2(1, 0));
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5);
    AutoreleasePool::getInstance().drain();
}

TEST(NodeGeometry, BoundingBoxAndSpaceConversion) {
    Node* parent = Node::create();
    Node* n = Node::create();
    parent->addChild(n);
    parent->setPosition(100, 50);
    parent->setScale(2);
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(10, 10);
    n->setRotation(90);
    // The box is in the parent's space, so the parent's scale of 2 does not count. The 40 x 20
    // node turned by 90 degrees is 20 wide and 40 high around (10,10), giving x from 0 to 20 and y
    // from -10 to 30.
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 20, 1e-4);
    EXPECT_NEAR(box.getMinY(), -10, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 30, 1e-4);
    Vec2 world = n->convertToWorldSpace(Vec2(40, 20));
    Vec2 back = n->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 40, 1e-3);
    EXPECT_NEAR(back.y, 20, 1e-3);
    // The node's centre sits at parent (10,10), world (120,70).
    Vec2 centre = n->convertToWorldSpace(Vec2(20, 10));
    EXPECT_NEAR(centre.x, 120, 1e-3);
    EXPECT_NEAR(centre.y, 70, 1e-3);
    AutoreleasePool::getInstance().drain();
}

TEST(NodeGeometry, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* p = Node::create();
    Node* c = Node::create();
    p->addChild(c);
    p->setOpacity(0);
    p->setColor({128, 255, 255});
    c->setOpacity(200);
    // Without cascading, the parent's opacity of 0 leaves the child alone.
    EXPECT_EQ(c->getDisplayedOpacity(), 200);
    p->setCascadeOpacityEnabled(true);
    p->setCascadeColorEnabled(true);
    // Once enabled, parent and child multiply: 200 x 0 / 255 is 0, and the child's red of 255
    // becomes 255 x 128 / 255 = 128.
    EXPECT_EQ(c->getDisplayedOpacity(), 0);
    EXPECT_EQ(c->getOpacity(), 200) << "a node's own value is kept";
    EXPECT_EQ(c->getDisplayedColor().r, 128);
    AutoreleasePool::getInstance().drain();
}

}  // namespace
