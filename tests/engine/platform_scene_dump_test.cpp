/*
 * Checks the JSON description of a scene tree, in which each node is an object with its children
 * nested in draw order. The tests build a tree under the fixture's scene, describe the running
 * scene or a chosen node, and read the fields back. Some fields are the node's own settings, such
 * as scale and opacity, while others are worked out through its ancestors, such as shown,
 * displayed opacity, position and bounds. Describers registered under a key add fields for
 * particular kinds of node; they are set through static calls and not on a scene, so the fixture
 * takes the test's one out again.
 */
#include <string>

#include "EngineFixture.h"
#include "engine/platform/SceneDump.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;
using enginetest::EngineFixture;
using nlohmann::json;

namespace {

// A node kind of the game's own, to see that the dump uses its class name.
class PenView : public Node {
public:
    static PenView* create() { return createAutoreleased<PenView>(); }
    const char* getClassName() const override { return "PenView"; }
    // Reaches the dump only through the describer that DescribersAddWhatTheirKindKnows registers;
    // without it a PenView has no "text" field.
    std::string sign = "Penguins";
};

class SceneDumpTest : public EngineFixture {
protected:
    // Runs for tests that never set the describer and for the one that has already removed it, so
    // removing an absent key has to be harmless. Doing it here also covers a test that stops
    // early.
    void TearDown() override {
        SceneDump::removeDescriber("test-sign");
        EngineFixture::TearDown();
    }
};

TEST_F(SceneDumpTest, DescribesEveryField) {
    scene->setName("root");
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2);
    scene->addChild(holder);
    PenView* pen = PenView::create();
    pen->setName("pen");
    pen->setTag(42);
    pen->setContentSize({50, 20});
    pen->setAnchorPoint({0.5f, 0.5f});
    pen->setPosition(10, 5);
    pen->setOpacity(128);
    pen->setVisible(false);
    holder->addChild(pen, 3);

    json j = SceneDump::describeRunningScene();
    EXPECT_EQ(j["class"], "Scene");
    EXPECT_EQ(j["name"], "root");
    // This must stop the test on a wrong count: indexing a non-const JSON array past its end adds
    // null entries instead of failing, which would make the checks below misleading.
    ASSERT_EQ(j["children"].size(), 1u);
    const json& p = j["children"][0]["children"][0];
    EXPECT_EQ(p["class"], "PenView");
    EXPECT_EQ(p["name"], "pen");
    EXPECT_EQ(p["tag"], 42);
    EXPECT_EQ(p["z"], 3);
    EXPECT_EQ(p["visible"], false);
    EXPECT_EQ(p["shown"], false);
    EXPECT_EQ(p["opacity"], 128);
    // No ancestor was given an opacity, so the displayed value equals the pen's own.
    EXPECT_EQ(p["displayedOpacity"], 128);
    // Scale is not multiplied down the tree: the holder's 2 appears in the holder's entry and the
    // pen still reports 1. The bounds further down do include it.
    EXPECT_DOUBLE_EQ(p["scale"]["x"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(p["scale"]["y"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(j["children"][0]["scale"]["x"].get<double>(), 2);
    // The anchor point lands at holder(10, 5) = world (120, 210).
    EXPECT_DOUBLE_EQ(p["position"]["x"].get<double>(), 120);
    EXPECT_DOUBLE_EQ(p["position"]["y"].get<double>(), 210);
    // The 50 by 20 pen doubles to 100 by 40 around its centred anchor at (120, 210), so its left
    // edge is 120 - 50 and its bottom edge 210 - 20.
    EXPECT_DOUBLE_EQ(p["bounds"]["x"].get<double>(), 70);
    EXPECT_DOUBLE_EQ(p["bounds"]["y"].get<double>(), 190);
    EXPECT_DOUBLE_EQ(p["bounds"]["width"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(p["bounds"]["height"].get<double>(), 40);
    EXPECT_TRUE(p["children"].is_array());
    EXPECT_TRUE(p["children"].empty());
    // Asked with contains because p is const, and reading a missing key of a const JSON object
    // with [] is undefined.
    EXPECT_FALSE(p.contains("text"));
    EXPECT_EQ(j["children"][0]["tag"], Node::INVALID_TAG);
}

TEST_F(SceneDumpTest, ShownNeedsItselfAndEveryAncestorVisible) {
    // scene > outer > middle (hidden) > inner; outer > side
    Node* outer = Node::create();
    Node* middle = Node::create();
    Node* inner = Node::create();
    Node* side = Node::create();
    scene->addChild(outer);
    outer->addChild(middle);
    middle->addChild(inner);
    outer->addChild(side);
    middle->setVisible(false);
    json j = SceneDump::describe(scene);
    const json& o = j["children"][0];
    const json& m = o["children"][0];
    const json& i = m["children"][0];
    // middle and side have the same z, so side, added later, is the second child.
    const json& s = o["children"][1];
    EXPECT_EQ(o["shown"], true);
    EXPECT_EQ(m["visible"], false);
    EXPECT_EQ(m["shown"], false);
    EXPECT_EQ(i["visible"], true) << "its own flag";
    EXPECT_EQ(i["shown"], false) << "hidden by its parent";
    EXPECT_EQ(s["shown"], true);
    scene->setVisible(false);
    // side was shown a moment ago and only the scene has changed, so the check has to climb to the
    // root.
    EXPECT_EQ(SceneDump::describe(scene)["children"][0]["children"][1]["shown"], false) << "the root counts too";
}

TEST_F(SceneDumpTest, DisplayedOpacityCarriesACascadingParent) {
    Node* holder = Node::create();
    holder->setCascadeOpacityEnabled(true);
    holder->setOpacity(0);  // gone, though every flag says visible
    scene->addChild(holder);
    Node* child = Node::create();
    child->setOpacity(200);
    holder->addChild(child);
    Node* plain = Node::create();
    plain->setOpacity(0);  // does not cascade
    scene->addChild(plain);
    plain->addChild(Node::create());
    json j = SceneDump::describe(scene);
    const json& c = j["children"][0]["children"][0];
    EXPECT_EQ(c["opacity"], 200);
    EXPECT_EQ(c["displayedOpacity"], 0);
    EXPECT_EQ(c["shown"], true);
    // The parent's 0 stays with the parent, so its child is still displayed at full opacity.
    EXPECT_EQ(j["children"][1]["children"][0]["displayedOpacity"], 255);
    holder->setOpacity(128);
    // 200 * 128 / 255 is about 100.4, stored as 100. The child is described on its own here, yet
    // its parent still counts.
    EXPECT_EQ(SceneDump::describe(child)["displayedOpacity"], 100);
}

TEST_F(SceneDumpTest, ScaleIsTheNodesOwnInXAndY) {
    Node* n = Node::create();
    n->setScale(1.5f, -0.25f);
    scene->addChild(n);
    json j = SceneDump::describe(n);
    EXPECT_DOUBLE_EQ(j["scale"]["x"].get<double>(), 1.5);
    EXPECT_DOUBLE_EQ(j["scale"]["y"].get<double>(), -0.25);
    n->setScaleX(1.0f / 3);
    // One third becomes 0.333 after rounding to three decimals; the unrounded float would widen to
    // about 0.33333334 and miss this comparison.
    EXPECT_DOUBLE_EQ(SceneDump::describe(n)["scale"]["x"].get<double>(), 0.333);
}

TEST_F(SceneDumpTest, ProgressBarsGiveTheirPercentage) {
    Image* img = Image::create(10, 4);
    img->fill({255, 211, 64, 255});
    ProgressBar* bar = ProgressBar::createWithTexture(Texture2D::createWithImage(img), 37.5f);
    ASSERT_NE(bar, nullptr);
    scene->addChild(bar);
    scene->addChild(Node::create());
    json j = SceneDump::describe(scene);
    EXPECT_EQ(j["children"][0]["class"], "ProgressBar");
    EXPECT_DOUBLE_EQ(j["children"][0]["percentage"].get<double>(), 37.5);
    EXPECT_FALSE(j["children"][1].contains("percentage"));
    // Neither a plain node nor the scene that holds the bar carries the field, so readers can use
    // its presence to tell a bar.
    EXPECT_FALSE(j.contains("percentage"));
    bar->setPercentage(150);
    // A percentage above the range is held at 100.
    EXPECT_DOUBLE_EQ(SceneDump::describe(bar)["percentage"].get<double>(), 100);
}

TEST_F(SceneDumpTest, ChildrenComeInDrawOrder) {
    for (auto [name, z] : {std::pair{"c", 2}, std::pair{"a", -1}, std::pair{"b", 2}, std::pair{"d", 0}}) {
        Node* n = Node::create();
        n->setName(name);
        scene->addChild(n, z);
    }
    json j = SceneDump::describe(scene);
    std::string order;
    for (const json& c : j["children"]) order += c["name"].get<std::string>();
    // Lower z goes first, giving a (-1) and d (0). The two nodes at 2 keep the order in which they
    // were added, c before b.
    EXPECT_EQ(order, "adcb");
}

TEST_F(SceneDumpTest, PositionsAreTidiedToThousandths) {
    Node* n = Node::create();
    n->setPosition(0.3f, -0.0001f);
    scene->addChild(n);
    std::string text = SceneDump::describe(n).dump();
    EXPECT_NE(text.find("\"x\":0.3"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.30000001"), std::string::npos) << text;
    // -0.0001 rounds to zero at three decimals and must lose its minus sign as well, or the text
    // would show a negative zero. The search runs over the whole text, so no other field may hold
    // "-0" either.
    EXPECT_EQ(text.find("-0"), std::string::npos) << text;
}

TEST_F(SceneDumpTest, DescribersAddWhatTheirKindKnows) {
    PenView* pen = PenView::create();
    scene->addChild(pen);
    scene->addChild(Node::create());
    // The describer is called for plain nodes and the scene too, so it has to test the node's type
    // before it writes. It adds to the node's own object.
    SceneDump::setDescriber("test-sign", [](const Node* n, json& out) {
        if (auto* v = dynamic_cast<const PenView*>(n)) out["text"] = v->sign;
    });
    json j = SceneDump::describe(scene);
    EXPECT_EQ(j["children"][0]["text"], "Penguins");
    EXPECT_FALSE(j["children"][1].contains("text"));
    EXPECT_FALSE(j.contains("text"));

    // The same key replaces the describer instead of adding a second one.
    SceneDump::setDescriber("test-sign", [](const Node* n, json& out) {
        // Appending to the text already present exposes a leftover describer: if the first one had
        // still run before this one, the result would be "Penguins!" and not "!".
        if (dynamic_cast<const PenView*>(n)) out["text"] = out.value("text", std::string()) + "!";
    });
    EXPECT_EQ(SceneDump::describe(pen)["text"], "!");

    SceneDump::removeDescriber("test-sign");
    EXPECT_FALSE(SceneDump::describe(pen).contains("text"));
}

TEST_F(SceneDumpTest, SpritesGiveTheirPictureAndLabelsTheirText) {
    FileUtils& files = FileUtils::getInstance();
    // The asset root belongs to the shared FileUtils instance, so it is kept here and put back
    // once the picture and the label have been created.
    std::string oldRoot = files.getAssetRoot();
    files.setAssetRoot(MENAGERIE_TEST_ASSETS);
    Sprite* penguin = Sprite::create("demo/penguin.png");
    ASSERT_NE(penguin, nullptr);
    scene->addChild(penguin);
    Image* flat = Image::create(4, 4);
    scene->addChild(Sprite::createWithTexture(Texture2D::createWithImage(flat)));
    Label* hello = Label::create("Hello, zoo!", 24);
    ASSERT_NE(hello, nullptr);
    scene->addChild(hello);
    files.setAssetRoot(oldRoot);

    json j = SceneDump::describe(scene);
    ASSERT_EQ(j["children"].size(), 3u);
    EXPECT_EQ(j["children"][0]["class"], "Sprite");
    EXPECT_EQ(j["children"][0]["picture"], "demo/penguin.png");
    EXPECT_FALSE(j["children"][0].contains("text"));
    EXPECT_FALSE(j["children"][1].contains("picture"));  // made in code: no picture name
    EXPECT_EQ(j["children"][2]["class"], "Label");
    EXPECT_EQ(j["children"][2]["text"], "Hello, zoo!");
    EXPECT_FALSE(j["children"][2].contains("picture"));
}

TEST(SceneDumpNoScene, IsNullWithoutARunningScene) {
    // This test has no fixture to set up a scene, and the Director is shared, so reset() clears
    // whatever an earlier test left running.
    Director::getInstance()->reset();
    EXPECT_TRUE(SceneDump::describeRunningScene().is_null());
}

}  // namespace
