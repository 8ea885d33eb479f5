/*
 * Checks how a slash-separated path of node names is split, matched against a node and its
 * ancestors, and used to search a scene. The tests build small trees under the fixture's scene,
 * then ask a path about one node, for its matches in draw order, or for the match drawn last among
 * those shown. Since z values and the order of adding decide the draw order, they decide the
 * search results too. The final test measures the world-space box of a node under a moved and
 * scaled parent.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/NodePath.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

class NodePathTest : public EngineFixture {
protected:
    Node* named(const std::string& name, Node* parent = nullptr, int z = 0) {
        Node* n = Node::create();
        n->setName(name);
        (parent ? parent : scene)->addChild(n, z);
        return n;
    }
};

TEST(NodePathText, SplitsOnSlashesAndDropsEmptyParts) {
    EXPECT_EQ(NodePath("a/b/c").segments(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(NodePath("/a//b/").segments(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(NodePath("solo").segments(), (std::vector<std::string>{"solo"}));
    EXPECT_TRUE(NodePath("//").isEmpty());
    EXPECT_TRUE(NodePath("").isEmpty());
}

TEST_F(NodePathTest, MatchesAChainOfAncestorsWithGaps) {
    Node* a = named("a");
    Node* b = named("b", a);
    Node* x = named("x", b);
    Node* c = named("c", x);
    struct Case {
        const char* path;
        bool matches;
    };
    // The last name must be the node itself, while the names before it may skip ancestors but must
    // keep their order. With a > b > x > c, "a/c" passes over b and x, "b/a/c" fails because a is
    // not below b, and "a/b" fails because the node asked about is c.
    for (Case k : {Case{"c", true}, Case{"x/c", true}, Case{"a/c", true}, Case{"a/b/c", true}, Case{"a/x/c", true},
                   Case{"b/a/c", false}, Case{"c/a", false}, Case{"a/b", false}, Case{"q/c", false},
                   Case{"a/b/x/c/c", false}})
        EXPECT_EQ(NodePath(k.path).matches(c), k.matches) << k.path;
    EXPECT_TRUE(NodePath("a/b").matches(b));
    EXPECT_FALSE(NodePath("c").matches(x));
}

TEST_F(NodePathTest, RepeatedNamesInThePathNeedRepeatedAncestors) {
    Node* outer = named("box");
    Node* inner = named("box", outer);
    Node* leaf = named("leaf", inner);
    // Only one box stands above this leaf, so a path with two boxes runs out of ancestors; one
    // ancestor never serves for two names.
    Node* lone = named("leaf", named("box"));
    EXPECT_TRUE(NodePath("box/box/leaf").matches(leaf));
    EXPECT_FALSE(NodePath("box/box/leaf").matches(lone));
    EXPECT_TRUE(NodePath("box/leaf").matches(lone));
}

TEST_F(NodePathTest, FindAllListsMatchesInDrawOrder) {
    Node* top = named("btn", nullptr, 5);
    Node* below = named("btn", nullptr, -1);
    Node* parent = named("panel");
    Node* under = named("btn", parent, -2);  // drawn before its parent
    Node* over = named("btn", parent, 1);
    // The order is worked out over the whole tree: -1 comes first, then the panel at 0 with its -2
    // child before it and its 1 child after it, then 5.
    EXPECT_EQ(NodePath("btn").findAll(scene), (std::vector<Node*>{below, under, over, top}));
    EXPECT_EQ(NodePath("panel/btn").findAll(scene), (std::vector<Node*>{under, over}));
    EXPECT_TRUE(NodePath("nothing").findAll(scene).empty());
}

TEST_F(NodePathTest, TopMostVisibleMatchWins) {
    Node* first = named("ok");
    Node* second = named("ok");
    // Both have z 0, so the one added later is drawn on top.
    EXPECT_EQ(NodePath("ok").findTopMostVisible(scene), second);
    second->setLocalZOrder(-1);  // now drawn first
    EXPECT_EQ(NodePath("ok").findTopMostVisible(scene), first);
    first->setVisible(false);
    EXPECT_EQ(NodePath("ok").findTopMostVisible(scene), second);
    second->setVisible(false);
    EXPECT_EQ(NodePath("ok").findTopMostVisible(scene), nullptr);
}

TEST_F(NodePathTest, HiddenAncestorExcludesTheMatch) {
    Node* shownPanel = named("panel");
    Node* hiddenPanel = named("panel");  // drawn above the other one
    Node* shownButton = named("close", shownPanel);
    // The frame in between is a gap that "panel/close" may skip, so this button does match and is
    // ruled out only by its hidden panel.
    Node* hiddenButton = named("close", named("frame", hiddenPanel));
    hiddenPanel->setVisible(false);
    EXPECT_FALSE(NodePath::isShown(hiddenButton));
    EXPECT_TRUE(NodePath::isShown(shownButton));
    EXPECT_EQ(NodePath("panel/close").findTopMostVisible(scene), shownButton);
    scene->setVisible(false);
    EXPECT_EQ(NodePath("panel/close").findTopMostVisible(scene), nullptr);
}

TEST_F(NodePathTest, WorldBoundingBoxFollowsEveryAncestor) {
    Node* parent = named("p");
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = named("c", parent);
    child->setContentSize({30, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 20);
    Rect box = NodePath::worldBoundingBox(child);
    // Child's lower-left corner sits at (10 - 15, 20 - 5) in the parent, doubled and moved.
    EXPECT_FLOAT_EQ(box.origin.x, 100 + 2 * -5.f);
    EXPECT_FLOAT_EQ(box.origin.y, 50 + 2 * 15.f);
    EXPECT_FLOAT_EQ(box.size.width, 60);
    EXPECT_FLOAT_EQ(box.size.height, 20);

    child->setRotation(90);  // a quarter turn swaps the sides of the box
    box = NodePath::worldBoundingBox(child);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 60, 1e-3);
    // The anchor is the child's centre, so turning leaves the middle of the box at world (120, 90)
    // while width and height trade places.
    EXPECT_NEAR(box.getMidX(), 100 + 2 * 10.f, 1e-3);
    EXPECT_NEAR(box.getMidY(), 50 + 2 * 20.f, 1e-3);
}

}  // namespace
