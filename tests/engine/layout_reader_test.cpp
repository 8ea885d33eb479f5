/*
 * Checks how layout files become node trees, and what is left when something in them is broken.
 * Tests write small files into an asset folder, load them by name and inspect the nodes, with
 * AssetLog counting the failures. Two levels of failure are kept apart: a file that cannot be read
 * or parsed gives null, while a bad reference inside a good file gives a plain node and lets the
 * rest load. Parsed files are cached between loads, and the table of kind factories is shared, so
 * tests that change it put the old entry back.
 */
#include <string>

#include "../support/AssetDir.h"
#include "EngineFixture.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutTimeline.h"

using namespace engine;
using enginetest::AssetDir;
using enginetest::layoutText;

namespace {

// Engine plus an asset folder that starts without files; each test writes the layouts it needs.
class LayoutLoading : public enginetest::EngineFixture {
protected:
    AssetDir assets;
    std::size_t failures() const { return AssetLog::getInstance().failureCount(); }
};

TEST_F(LayoutLoading, BuildsTheTreeWithEveryStatedProperty) {
    assets.write("screen.csb", layoutText(R"(
        {"name": "box", "tag": 7, "position": [100, 200], "anchor": [0.5, 1], "size": [40, 30],
         "scale": [2, 3], "rotation": 45, "visible": false, "opacity": 128, "color": "#FF8000", "z": 5,
         "children": [{"name": "inner", "scale": 0.5}]},
        {"name": "plain"}
    )"));
    Node* root = LayoutReader::load("screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    // The layout text states no size of its own here, so this is the default design size that
    // layoutText supplies.
    EXPECT_EQ(root->getContentSize(), Size(1024, 768));
    EXPECT_EQ(root->getAnchorPoint(), Vec2(0, 0));
    Node* box = root->getChildByName("box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 7);
    EXPECT_EQ(box->getPosition(), Vec2(100, 200));
    EXPECT_EQ(box->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(box->getContentSize(), Size(40, 30));
    EXPECT_EQ(box->getScaleX(), 2);
    EXPECT_EQ(box->getScaleY(), 3);
    EXPECT_EQ(box->getRotation(), 45);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(box->getOpacity(), 128);
    // The hex pair 80 is 128, so FF8000 becomes 255, 128, 0.
    EXPECT_EQ(box->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(box->getLocalZOrder(), 5);
    ASSERT_NE(box->getChildByName("inner"), nullptr);
    // A single number for scale applies to both axes, whereas the pair given for the box sets them
    // separately.
    EXPECT_EQ(box->getChildByName("inner")->getScaleX(), 0.5f);
    EXPECT_EQ(box->getChildByName("inner")->getScaleY(), 0.5f);

    // States nothing but a name, so the values below are the defaults of a plain node. Its anchor
    // is the corner, unlike the centred one of sprites and labels.
    Node* plain = root->getChildByName("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(plain->getTag(), Node::INVALID_TAG);
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_EQ(failures(), 0u);
}

TEST_F(LayoutLoading, ChildrenKeepFileOrderWithinAZOrder) {
    assets.write("order.csb", layoutText(R"({"name": "a"}, {"name": "b", "z": -1}, {"name": "c"})"));
    Node* root = LayoutReader::load("order.csb");
    ASSERT_NE(root, nullptr);
    std::string order;
    // Read straight after the load, with no frame run, so the children must already be sorted. The
    // z of -1 puts b first, and a and c tie at the default and stay in file order.
    for (Node* c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "bac");
}

TEST_F(LayoutLoading, OpacityAndColourCascadeThroughTheWholeTree) {
    assets.write("fade.csb", layoutText(R"(
        {"name": "group", "opacity": 0, "color": "#808080", "children": [{"name": "leaf", "children": [{"name": "tip"}]}]}
    )"));
    Node* root = LayoutReader::load("fade.csb");
    ASSERT_NE(root, nullptr);
    Node* tip = root->getChildByName("group")->getChildByName("leaf")->getChildByName("tip");
    // The reader switches cascading on from the root down to the deepest node, though the file
    // does not ask for it.
    EXPECT_TRUE(root->isCascadeOpacityEnabled());
    EXPECT_TRUE(tip->isCascadeColorEnabled());
    EXPECT_EQ(tip->getDisplayedOpacity(), 0);
    // The leaf and tip are white themselves, so the group's 0x80, which is 128, comes through
    // unchanged.
    EXPECT_EQ(tip->getDisplayedColor(), Color3B(128, 128, 128));
    // A change after loading must reach the tip two levels down at once, since no frame runs
    // before the check.
    root->getChildByName("group")->setOpacity(255);
    EXPECT_EQ(tip->getDisplayedOpacity(), 255);
}

TEST_F(LayoutLoading, PortraitDesignSizeBecomesTheRootSize) {
    // The arguments are children, timeline and design size, so this layout has a size and nothing
    // else.
    assets.write("panel.csb", layoutText("", "", "[680, 1024]"));
    Node* root = LayoutReader::load("panel.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getContentSize(), Size(680, 1024));
    // The size can be asked for by file name, without going through a tree.
    EXPECT_EQ(LayoutReader::getDesignSize("panel.csb"), Size(680, 1024));
}

TEST_F(LayoutLoading, FoundThroughTheSearchPaths) {
    assets.write("common/shared.csb", layoutText(R"({"name": "x"})"));
    // The file lies in common but is loaded by its bare name, which works once that folder is
    // searched.
    FileUtils::getInstance().addSearchPath("common");
    Node* root = LayoutReader::load("shared.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(root->getChildByName("x"), nullptr);
}

// One way for a layout file to be unusable, with a fragment of the log entry it must cause.
struct FailCase {
    const char* what;
    const char* text;  // null: the file is not written at all
    const char* inLog;
};

TEST_F(LayoutLoading, MissingOrMalformedFilesGiveNullAndOneLogEntry) {
    const FailCase cases[] = {
        {"missing", nullptr, "layout: broken.csb"},
        {"not JSON", "{\"layout\": 1, ", "parse error"},
        {"not a layout", "[1, 2, 3]", "must be a JSON object"},
        {"bad key", "{\"layout\": 1, \"designSize\": [1024, 768], \"root\": {\"children\": [{\"nmae\": \"x\"}]}}",
         "unknown key \"nmae\""},
    };
    for (const FailCase& c : cases) {
        // Every case uses the same file name and expects a count of exactly 1, so a new asset
        // folder has to begin with an empty log and no remembered result from the case before.
        AssetDir fresh;
        if (c.text) fresh.write("broken.csb", c.text);
        EXPECT_EQ(LayoutReader::load("broken.csb"), nullptr) << c.what;
        EXPECT_EQ(LayoutReader::load("broken.csb"), nullptr) << c.what;
        // The third request for the same broken file, this time for its timeline. The failure is
        // remembered and shared between both calls, which is why the log holds one entry and not
        // three.
        EXPECT_EQ(LayoutReader::loadTimeline("broken.csb"), nullptr) << c.what;
        // Fatal, because the next check reads entry 0 of the log.
        ASSERT_EQ(AssetLog::getInstance().failureCount(), 1u) << c.what;
        EXPECT_NE(AssetLog::getInstance().failures()[0].find(c.inLog), std::string::npos)
            << c.what << ": " << AssetLog::getInstance().failures()[0];
    }
}

TEST_F(LayoutLoading, ReferencedLayoutIsBuiltInPlaceWithTheOuterProperties) {
    // The inner layout has its own design size, 120 by 80, which becomes the size of a node that
    // refers to it without stating one.
    assets.write("parts/button.csb", layoutText(R"({"name": "face", "position": [5, 6]})", "", "[120, 80]"));
    assets.write("screen.csb", layoutText(R"(
        {"kind": "layout", "file": "parts/button.csb", "name": "ok", "tag": 4, "position": [300, 200],
         "scale": 2, "children": [{"name": "badge"}]},
        {"kind": "layout", "file": "parts/button.csb"}
    )"));
    Node* root = LayoutReader::load("screen.csb");
    ASSERT_NE(root, nullptr);
    Node* ok = root->getChildByName("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTag(), 4);
    EXPECT_EQ(ok->getPosition(), Vec2(300, 200));
    EXPECT_EQ(ok->getScaleX(), 2);
    EXPECT_EQ(ok->getContentSize(), Size(120, 80));
    // The referring node takes the place of the inner root, so face is its direct child. Inner
    // children come first and those listed at the reference follow.
    ASSERT_EQ(ok->getChildrenCount(), 2u);
    EXPECT_EQ(ok->getChildren()[0]->getName(), "face");
    EXPECT_EQ(ok->getChildren()[0]->getPosition(), Vec2(5, 6));
    EXPECT_EQ(ok->getChildren()[1]->getName(), "badge");
    // Unnamed references do not take the inner root's name.
    ASSERT_EQ(root->getChildrenCount(), 2u);
    // The inner root is called root, and that name must not leak out to the node that includes it.
    EXPECT_EQ(root->getChildren()[1]->getName(), "");
    EXPECT_EQ(failures(), 0u);
}

TEST_F(LayoutLoading, BrokenReferencesAreLoggedAndLeaveAPlainNodeOfTheStatedSize) {
    // Refers to itself, which would build nodes without end if the reader did not notice the
    // repeat.
    assets.write("self.csb", layoutText(R"({"kind": "layout", "file": "self.csb", "name": "me"})"));
    assets.write("outer.csb", layoutText(R"(
        {"kind": "layout", "file": "nowhere.csb", "name": "gap", "size": [50, 60]},
        {"name": "after"}
    )"));
    Node* outer = LayoutReader::load("outer.csb");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->getChildByName("gap"), nullptr);
    EXPECT_EQ(outer->getChildByName("gap")->getContentSize(), Size(50, 60));
    EXPECT_NE(outer->getChildByName("after"), nullptr);
    ASSERT_EQ(failures(), 1u);
    EXPECT_NE(AssetLog::getInstance().failures()[0].find("nowhere.csb"), std::string::npos);

    Node* self = LayoutReader::load("self.csb");
    // The outer tree survives; just the repeated inclusion is refused, leaving me as a node
    // without children.
    ASSERT_NE(self, nullptr);
    ASSERT_NE(self->getChildByName("me"), nullptr);
    EXPECT_EQ(self->getChildByName("me")->getChildrenCount(), 0u);
    // The log runs on from the first half of the test, so this is the second entry, at index 1.
    ASSERT_EQ(failures(), 2u);
    EXPECT_NE(AssetLog::getInstance().failures()[1].find("included in itself"), std::string::npos);
}

TEST_F(LayoutLoading, KindsComeFromTheirRegisteredFactories) {
    // The table of kinds outlives this test, so the current factory is kept in order to put it
    // back.
    LayoutReader::KindFactory before = LayoutReader::kindFactory("particle");
    std::string seenFile, seenWhere;
    // Captures the two strings by reference, so this factory must not stay registered once the
    // test has returned.
    LayoutReader::registerKind("particle", [&](const nlohmann::json& desc, const LayoutReader::BuildContext& ctx) {
        seenFile = ctx.file;
        seenWhere = ctx.where;
        Node* n = Node::create();
        n->setName("made for " + desc["file"].get<std::string>());
        // The layout states no anchor, so this value has to survive the common step that applies
        // the stated properties.
        n->setAnchorPoint({0.5f, 0.5f});  // a kind's own default
        return n;
    });
    assets.write("fx.csb", layoutText(R"({"name": "group", "children": [{"kind": "particle", "file": "snow.plist"}]})"));
    Node* root = LayoutReader::load("fx.csb");
    // Restored before the first fatal check, which could otherwise leave the test early with the
    // temporary factory still in place.
    LayoutReader::registerKind("particle", before);
    ASSERT_NE(root, nullptr);
    Node* made = root->getChildByName("group")->getChildren().at(0);
    EXPECT_EQ(made->getName(), "made for snow.plist");
    EXPECT_EQ(made->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The factory does not set this; the reader turns cascading on for nodes it did not create
    // itself as well.
    EXPECT_TRUE(made->isCascadeOpacityEnabled());
    EXPECT_EQ(seenFile, "fx.csb");
    // The context describes the place in the tree by names, and uses the index in brackets for a
    // child without one.
    EXPECT_EQ(seenWhere, "root/group/[0]");
}

TEST_F(LayoutLoading, AKindWithoutAFactoryIsLoggedAndStandsInAsAPlainNode) {
    LayoutReader::KindFactory before = LayoutReader::kindFactory("particle");
    // An empty factory takes the kind out of use. The file itself stays valid, so the load
    // succeeds and the node keeps its stated name and size.
    LayoutReader::registerKind("particle", {});
    assets.write("fx.csb", layoutText(R"({"kind": "particle", "file": "snow.plist", "name": "snow", "size": [8, 9]})"));
    Node* root = LayoutReader::load("fx.csb");
    LayoutReader::registerKind("particle", before);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->getChildByName("snow"), nullptr);
    EXPECT_EQ(root->getChildByName("snow")->getContentSize(), Size(8, 9));
    EXPECT_EQ(failures(), 1u);
}

TEST_F(LayoutLoading, EachLoadIsAFreshTreeFromOneParse) {
    assets.write("screen.csb", layoutText(R"({"name": "x"})"));
    Node* a = LayoutReader::load("screen.csb");
    // The file changing on disk does not matter until the cache is purged.
    assets.write("screen.csb", layoutText(R"({"name": "y"})"));
    // Built from the first parse, so it still has x although the file on disk now says y.
    Node* b = LayoutReader::load("screen.csb");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Both trees come from one parse but share no nodes, so changing one does not affect the
    // other.
    EXPECT_NE(a->getChildByName("x"), b->getChildByName("x"));
    EXPECT_NE(b->getChildByName("x"), nullptr);
    // Purging through the director also drops the parsed layouts, so the next load reads the file
    // again.
    Director::getInstance()->purgeCachedData();
    Node* c = LayoutReader::load("screen.csb");
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->getChildByName("y"), nullptr);
}

TEST_F(LayoutLoading, TreesAreAutoreleased) {
    assets.write("screen.csb", layoutText(R"({"name": "x"})"));
    Node* root = LayoutReader::load("screen.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance().contains(root));
    // The single reference is the pool's. A caller that wants the tree to last must retain it or
    // add it to a parent before the pool is drained.
    EXPECT_EQ(root->getReferenceCount(), 1u);
}

}  // namespace

namespace {

// Out-of-range numbers and runaway nesting fail the load like any broken
// file: one failure logged, no tree, and the game goes on.
TEST_F(LayoutLoading, FilesPastTheLimitsFailWithOneEntryAndNoTree) {
    // 1e400 is too large even for a double. 3e38 still fits a float and 1e30 does too, so these
    // need limits tighter than the float range; 1e30 is also far beyond an int. The last file has
    // balanced brackets, so it is the depth of 100000 that makes it dangerous to read recursively.
    const std::pair<const char*, std::string> files[] = {
        {"overflow.csb", layoutText(R"({"name": "b", "position": [1e400, 0]})")},
        {"far.csb", layoutText(R"({"name": "b", "position": [3e38, 0]})")},
        {"wide.csb", layoutText(R"({"kind": "label", "text": "hi", "wrapWidth": 1e30})")},
        {"deep.csb", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& [name, text] : files) {
        assets.write(name, text);
        // The log is not emptied between these cases, so each one is measured against the count
        // before it. The file names differ, so a remembered failure cannot stand in for a new one.
        std::size_t before = failures();
        EXPECT_EQ(LayoutReader::load(name), nullptr) << name;
        EXPECT_EQ(failures(), before + 1) << name;
    }
}

}  // namespace
