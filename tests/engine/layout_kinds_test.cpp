/*
 * Checks what the layout reader builds for sprites, labels, progress bars and particle systems. A
 * test hands JSON for the children to the fixture, which writes it to one layout file, empties the
 * reader's cache and loads the tree. The test then finds nodes by name and casts them to the
 * expected class, so a wrong kind shows up as null. Asset problems do not stop a load; they are
 * counted in the shared AssetLog, which the tests read alongside the tree. The last test also
 * plays a timeline from the same file.
 */
#include <string>

#include "../support/AssetDir.h"
#include "EngineFixture.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/TimelineAction.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

using namespace engine;
using enginetest::AssetDir;
using enginetest::layoutText;

namespace {

// Gives the tests an engine, a folder with pictures and a font, and a way to turn a snippet of
// layout text into nodes.
class LayoutKindsTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets = std::make_unique<AssetDir>();
        // The two penguins differ in size on purpose, so a content size tells which picture a
        // sprite is showing.
        assets->writePicture("demo/penguin.png", 40, 60);
        assets->writePicture("demo/penguin_blink.png", 44, 62);
        assets->writePicture("ui/bar.png", 200, 20);
        assets->copyIn(std::string(MENAGERIE_TEST_ASSETS) + "/fonts/menagerie.ttf", "fonts/menagerie.ttf");
    }
    void TearDown() override {
        // The engine goes down first, while the asset folder object still exists; SetUp creates
        // them in the opposite order.
        EngineFixture::TearDown();
        assets.reset();
    }
    // Wraps the children, and a timeline if given, into a full layout and returns the root built
    // from it.
    Node* load(const std::string& children, const std::string& timeline = "") {
        assets->write("kinds.csb", layoutText(children, timeline));
        // The file name is the same for every call and parsed layouts are cached, so without this
        // a second load would return the earlier content.
        LayoutReader::purgeCache();
        Node* root = LayoutReader::load("kinds.csb");
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns one. A null root is therefore still handed to the
        // caller.
        EXPECT_NE(root, nullptr);
        return root;
    }
    std::size_t failures() const { return AssetLog::getInstance().failureCount(); }

    std::unique_ptr<AssetDir> assets;
};

TEST_F(LayoutKindsTest, SpritesTakeTheirPictureSizeAndACentredAnchor) {
    // The first sprite states neither size nor anchor and shows the defaults; the second shows
    // that stated values win over the picture's.
    Node* root = load(R"(
        {"kind": "sprite", "name": "p", "picture": "demo/penguin.png", "flipX": true},
        {"kind": "sprite", "name": "sized", "picture": "demo/penguin.png", "size": [10, 12], "anchor": [0, 0]}
    )");
    auto* p = dynamic_cast<Sprite*>(root->getChildByName("p"));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getContentSize(), Size(40, 60));
    EXPECT_EQ(p->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The path is kept as written in the layout, not as a resolved location on disk.
    EXPECT_EQ(p->getPicturePath(), "demo/penguin.png");
    EXPECT_TRUE(p->isFlippedX());
    EXPECT_FALSE(p->isFlippedY());
    Node* sized = root->getChildByName("sized");
    EXPECT_EQ(sized->getContentSize(), Size(10, 12));
    EXPECT_EQ(sized->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(failures(), 0u);
}

TEST_F(LayoutKindsTest, AMissingPictureLeavesAnEmptySpriteOfTheStatedSize) {
    Node* root = load(R"(
        {"kind": "sprite", "name": "gone", "picture": "demo/walrus.png", "size": [30, 20], "position": [5, 5]},
        {"kind": "sprite", "name": "next", "picture": "demo/penguin.png"}
    )");
    auto* gone = dynamic_cast<Sprite*>(root->getChildByName("gone"));
    // The node is still a Sprite, just without a texture, so code that looks it up by name and
    // casts it keeps working.
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getTexture(), nullptr);
    // With no picture to measure, the size can only come from the layout.
    EXPECT_EQ(gone->getContentSize(), Size(30, 20));
    EXPECT_EQ(gone->getPosition(), Vec2(5, 5));
    // Fatal, because the next line reads the first log entry and needs it to exist.
    ASSERT_EQ(failures(), 1u);
    EXPECT_NE(AssetLog::getInstance().failures()[0].find("demo/walrus.png"), std::string::npos);
    EXPECT_NE(root->getChildByName("next"), nullptr);
}

TEST_F(LayoutKindsTest, LabelsCarryTextSizeColourAndOutline) {
    Node* root = load(R"(
        {"kind": "label", "name": "hello", "text": "Hello!", "fontSize": 48, "color": "#FFD340",
         "outline": {"color": "#4B2E39", "width": 4}, "align": "center", "wrapWidth": 300},
        {"kind": "label", "name": "plain", "text": "Hi"}
    )");
    auto* hello = dynamic_cast<Label*>(root->getChildByName("hello"));
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->getString(), "Hello!");
    EXPECT_EQ(hello->getFontSize(), 48);
    // The hex pairs are read in red, green, blue order: FF, D3, 40 is 255, 211, 64.
    EXPECT_EQ(hello->getColor(), Color3B(0xFF, 0xD3, 0x40));
    EXPECT_EQ(hello->getOutlineWidth(), 4);
    EXPECT_EQ(hello->getOutlineColor(), Color4B(0x4B, 0x2E, 0x39, 255));
    EXPECT_EQ(hello->getHorizontalAlignment(), TextHAlignment::CENTER);
    // The wrap width from the layout ends up as the width of the label's dimensions.
    EXPECT_EQ(hello->getDimensions().width, 300);
    EXPECT_EQ(hello->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* plain = dynamic_cast<Label*>(root->getChildByName("plain"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getFontPath(), Label::kDefaultFont);
    EXPECT_EQ(plain->getOutlineWidth(), 0);
    // A width above zero shows that the text was laid out even though the layout names no font or
    // size.
    EXPECT_GT(plain->getContentSize().width, 0);
    EXPECT_EQ(failures(), 0u);
}

TEST_F(LayoutKindsTest, ProgressBarsShowTheirPercentage) {
    Node* root = load(R"({"kind": "progress", "name": "bar", "picture": "ui/bar.png", "percent": 40})");
    auto* bar = dynamic_cast<ProgressBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercentage(), 40);
    // The size is that of the whole picture, not of the filled part, which at 40 percent would be
    // 80 wide.
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
}

TEST_F(LayoutKindsTest, ParticleSystemsComeFromTheirDescriptionFile) {
    // The description below names this texture, so it has to be in place before the load.
    assets->copyIn(std::string(MENAGERIE_TEST_ASSETS) + "/particle/tex/snow.png", "particle/tex/snow.png");
    assets->write("particle/snowfall.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>30</integer>
  <key>duration</key><real>-1</real>
  <key>particleLifespan</key><real>2</real>
  <key>textureFileName</key><string>particle/tex/snow.png</string>
</dict></plist>)");
    Node* root = load(R"(
        {"kind": "particle", "name": "snow", "file": "particle/snowfall.plist", "position": [512, 700]},
        {"kind": "particle", "name": "none", "file": "particle/nothing.plist"}
    )");
    auto* snow = dynamic_cast<ParticleSystem*>(root->getChildByName("snow"));
    // If the cast fails, the message shows the first logged reason; the count is tested first
    // because the log may be empty.
    ASSERT_NE(snow, nullptr) << (failures() ? AssetLog::getInstance().failures()[0] : "");
    EXPECT_EQ(snow->getTotalParticles(), 30);
    EXPECT_EQ(snow->getPosition(), Vec2(512, 700));
    // A missing description leaves a plain node where the system would be.
    ASSERT_NE(root->getChildByName("none"), nullptr);
    EXPECT_EQ(dynamic_cast<ParticleSystem*>(root->getChildByName("none")), nullptr);
    // The one failure belongs to nothing.plist, so the snow system loaded without any.
    EXPECT_EQ(failures(), 1u);
}

TEST_F(LayoutKindsTest, PictureKeysSwapASpritesPicture) {
    Node* root = load(R"({"kind": "sprite", "name": "p", "picture": "demo/penguin.png"})",
                      R"({"length": 20, "tracks": [{"node": "p", "property": "picture",
                          "keys": [{"frame": 0, "value": "demo/penguin.png"}, {"frame": 10, "value": "demo/penguin_blink.png"}]}]})");
    scene->addChild(root);
    // The action is made from the file name, separately from the tree, and finds its target among
    // the root's children by the track's node name.
    root->runAction(LayoutReader::createTimelineAction("kinds.csb", false));
    auto* p = dynamic_cast<Sprite*>(root->getChildByName("p"));
    // Frame 9 is still before the second key. Pictures cannot be blended, so the first one holds
    // until frame 10 is reached.
    frames(9);
    EXPECT_EQ(p->getPicturePath(), "demo/penguin.png");
    frames(1);
    EXPECT_EQ(p->getPicturePath(), "demo/penguin_blink.png");
    // The swap also takes over the new picture's size, from 40 by 60 to 44 by 62, on the same
    // sprite object.
    EXPECT_EQ(p->getContentSize(), Size(44, 62));
    EXPECT_EQ(failures(), 0u);
}

}  // namespace
