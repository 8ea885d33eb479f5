/*
 * Loads small layouts through ReaderManager and checks the scale, anchor, position and bounding
 * box they end up with, then how their timelines run. The fixture writes the layouts into an
 * AssetDir before each test, and a test may add its own. Tests of placement set the window size
 * before loading, because the expected numbers are worked out from that size and the design size,
 * 1024x768 for one loader and 680x1024 for the other. Timeline tests step whole frames and read
 * the rotation of a child node.
 */
#include <functional>
#include <string>

#include "../engine/EngineFixture.h"
#include "../support/AssetDir.h"
#include "game/fx/ReaderManager.h"

using namespace engine;
using enginetest::AssetDir;
using enginetest::layoutText;

namespace {

class ReaderManagerTest : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets = std::make_unique<AssetDir>();
        // The one track turns "hello" from 0 to 30 over 30 frames, so its rotation reads as the
        // current frame number. The named animation "wave" covers frames 10 to 20 of the same
        // track.
        assets->write("screen.csb", layoutText(R"({"name": "hello"})", R"({"length": 30,
            "animations": {"wave": [10, 20]},
            "tracks": [{"node": "hello", "property": "rotation",
                        "keys": [{"frame": 0, "value": 0}, {"frame": 30, "value": 30}]}]})"));
        assets->write("panel.csb", layoutText(R"({"name": "close"})", "", "[680, 1024]"));
    }
    // The reverse of SetUp: the engine is torn down while the asset directory still exists, and
    // the directory goes last.
    void TearDown() override {
        EngineFixture::TearDown();
        assets.reset();
    }
    void window(float w, float h) { Director::getInstance()->setWinSize({w, h}); }
    // Where the layout's design rectangle lands in the window.
    static Rect placed(Node* n) { return n->getBoundingBox(); }

    std::unique_ptr<AssetDir> assets;
};

// Compares the lower-left corner and the size, within a hundredth of a point to absorb float
// rounding in the scale factors.
void expectRect(const Rect& got, float x, float y, float w, float h, const std::string& what) {
    EXPECT_NEAR(got.getMinX(), x, 1e-2) << what;
    EXPECT_NEAR(got.getMinY(), y, 1e-2) << what;
    EXPECT_NEAR(got.size.width, w, 1e-2) << what;
    EXPECT_NEAR(got.size.height, h, 1e-2) << what;
}

// 2048 / 1024 and 1536 / 768 are both 2, so the fit is exact and the box covers the whole window.
TEST_F(ReaderManagerTest, CentredFitOnADoubleSizeWindowScalesByTwo) {
    window(2048, 1536);
    Node* n = ReaderManager::getNodeFromStudio("screen.csb", ALIGN_CENTER, SCALE_FIT);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_FLOAT_EQ(n->getScaleX(), 2);
    EXPECT_FLOAT_EQ(n->getScaleY(), 2);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(n->getPosition(), Vec2(1024, 768));
    expectRect(placed(n), 0, 0, 2048, 1536, "2048x1536");
}

// The factors are 1280 / 1024 = 1.25 and 720 / 768 = 0.9375, and a fit takes the smaller. The
// layout is then 1024 * 0.9375 = 960 wide, which leaves (1280 - 960) / 2 = 160 on each side.
TEST_F(ReaderManagerTest, CentredFitOnAWideWindowLeavesBarsLeftAndRight) {
    window(1280, 720);
    Node* n = ReaderManager::getNodeFromStudio("screen.csb", ALIGN_CENTER, SCALE_FIT);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_FLOAT_EQ(n->getScale(), 0.9375f);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(n->getPosition(), Vec2(640, 360));
    expectRect(placed(n), 160, 0, 960, 720, "1280x720");
}

// At the same 0.9375 scale the layout is 960 wide, so with its anchor at the lower-left corner it
// has to stand at x = 1280 - 960 = 320.
TEST_F(ReaderManagerTest, BottomRightMeetsTheRightEdge) {
    window(1280, 720);
    Node* n = ReaderManager::getNodeFromStudio("screen.csb", ALIGN_BOTTOM_RIGHT, SCALE_FIT);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(n->getPosition(), Vec2(320, 0));
    EXPECT_NEAR(placed(n).getMaxX(), 1280, 1e-3);
}

// Here the width decides: 720 / 680 is about 1.059, against 1280 / 1024 = 1.25. The layout fills
// the width, so centring gives x = 0, and it rises to about 1084 of the 1280 points.
TEST_F(ReaderManagerTest, PortraitBottomCentreOnATallPhone) {
    window(720, 1280);
    Node* n = ReaderManager::getNodeFromStudio680_1024("panel.csb", ALIGN_BOTTOM_CENTER, SCALE_FIT);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    EXPECT_FLOAT_EQ(n->getScale(), 720.0f / 680);
    EXPECT_EQ(n->getAnchorPoint(), Vec2(0, 0));
    EXPECT_NEAR(n->getPositionX(), 0, 1e-3);
    EXPECT_EQ(n->getPositionY(), 0);
    expectRect(placed(n), 0, 0, 720, 1024 * 720.0f / 680, "720x1280");
}

// Every scale rule against every place, on a window neither loader fits
// evenly. The root is authored at scale 0.5 so "as authored" shows.
struct ScaleRow {
    SCALETYPE type;
    float sx, sy;  // expected on 1366x1001
};
// The corner is the same for both loaders once the scaled size is passed in, but the anchor is
// not: landscapeAnchor applies to the 1024x768 loader, while the portrait one is expected to leave
// (0, 0).
struct AlignRow {
    ALIGNTYPE type;
    Vec2 landscapeAnchor;
    std::function<Vec2(float W, float H, float w, float h)> corner;  // expected lower-left corner
};

TEST_F(ReaderManagerTest, EveryScaleAndPlaceLandsWhereItShould) {
    const float winW = 1366, winH = 1001;
    window(winW, winH);
    assets->write("half.csb", R"({"layout": 1, "designSize": [1024, 768], "root": {"scale": 0.5}})");
    assets->write("half_panel.csb", R"({"layout": 1, "designSize": [680, 1024], "root": {"scale": 0.5}})");
    // The width factor is 1366 / 1024, about 1.334, and the height factor 1001 / 768, about 1.303.
    // SCALE_FILL takes the larger and SCALE_FIT the smaller. SCALE_FIT_WIDTH equals SCALE_FILL in
    // both tables because the width factor is the larger on this window. The cast value in the
    // last row is expected to leave the authored 0.5 alone.
    const ScaleRow landscapeScales[] = {
        {SCALE_NONE, 0.5f, 0.5f},
        {SCALE_FILL, winW / 1024, winW / 1024},
        {SCALE_FIT, winH / 768, winH / 768},
        {SCALE_STRETCH, winW / 1024, winH / 768},
        {SCALE_FIT_WIDTH, winW / 1024, winW / 1024},
        {static_cast<SCALETYPE>(7), 0.5f, 0.5f},
    };
    const ScaleRow portraitScales[] = {
        {SCALE_NONE, 0.5f, 0.5f},
        {SCALE_FILL, winW / 680, winW / 680},
        {SCALE_FIT, winH / 1024, winH / 1024},
        {SCALE_STRETCH, winW / 680, winH / 1024},
        {SCALE_FIT_WIDTH, winW / 680, winW / 680},
        {static_cast<SCALETYPE>(0), 0.5f, 0.5f},
    };
    // W and H are the window, w and h the layout after scaling. Unscaled at 0.5, the landscape
    // layout is 512x384, so ALIGN_CENTER puts its corner at ((1366 - 512) / 2, (1001 - 384) / 2) =
    // (427, 308.5). The two cast values are expected to land at the origin, as ALIGN_NONE does.
    const AlignRow aligns[] = {
        {ALIGN_NONE, {0, 0}, [](float, float, float, float) { return Vec2(0, 0); }},
        {ALIGN_CENTER, {0.5f, 0.5f}, [](float W, float H, float w, float h) { return Vec2((W - w) / 2, (H - h) / 2); }},
        {ALIGN_BOTTOM_LEFT, {0, 0}, [](float, float, float, float) { return Vec2(0, 0); }},
        {ALIGN_TOP_CENTER, {0, 0}, [](float W, float H, float w, float h) { return Vec2((W - w) / 2, H - h); }},
        {ALIGN_BOTTOM_RIGHT, {0, 0}, [](float W, float, float w, float) { return Vec2(W - w, 0); }},
        {ALIGN_MIDDLE_RIGHT, {0, 0}, [](float W, float H, float w, float h) { return Vec2(W - w, (H - h) / 2); }},
        {ALIGN_BOTTOM_CENTER, {0.5f, 0}, [](float W, float, float w, float) { return Vec2((W - w) / 2, 0); }},
        {static_cast<ALIGNTYPE>(4), {0, 0}, [](float, float, float, float) { return Vec2(0, 0); }},
        {static_cast<ALIGNTYPE>(8), {0, 0}, [](float, float, float, float) { return Vec2(0, 0); }},
    };
    for (bool portrait : {false, true}) {
        const ScaleRow* scales = portrait ? portraitScales : landscapeScales;
        const float dw = portrait ? 680 : 1024, dh = portrait ? 1024 : 768;
        // The tables are reached through a pointer, which carries no length, so the 6 must match
        // the number of rows in both. With nine places and two loaders this makes 108 cases.
        for (int si = 0; si < 6; ++si) {
            for (const AlignRow& a : aligns) {
                const ScaleRow& s = scales[si];
                // The enum values are printed as numbers, so a failure among the many cases names
                // its own loader, scale and place.
                std::string what = std::string(portrait ? "680x1024" : "1024x768") + " scale " +
                                   std::to_string(s.type) + " align " + std::to_string(a.type);
                Node* n = portrait ? ReaderManager::getNodeFromStudio680_1024("half_panel.csb", a.type, s.type)
                                   : ReaderManager::getNodeFromStudio("half.csb", a.type, s.type);
                ASSERT_NE(n, nullptr) << what;
                scene->addChild(n);
                EXPECT_FLOAT_EQ(n->getScaleX(), s.sx) << what;
                EXPECT_FLOAT_EQ(n->getScaleY(), s.sy) << what;
                EXPECT_EQ(n->getAnchorPoint(), portrait ? Vec2(0, 0) : a.landscapeAnchor) << what;
                float w = s.sx * dw, h = s.sy * dh;
                Vec2 corner = a.corner(winW, winH, w, h);
                expectRect(placed(n), corner.x, corner.y, w, h, what);
                // Taken out again so that the scene holds one layout at a time.
                n->removeFromParent();
            }
        }
    }
}

// The fit scale is 1001 / 1024, about 0.978, making a full 680-point screen about 665 wide and x
// about 701. Measuring with the piece's own 200 points at that scale would give about 1170
// instead.
TEST_F(ReaderManagerTest, PlacementUsesTheDesignSizeNotTheContent) {
    window(1366, 1001);
    // A piece authored at its own size is still placed as if it were a full screen.
    assets->write("piece.csb", R"({"layout": 1, "designSize": [200, 100], "root": {}})");
    Node* n = ReaderManager::getNodeFromStudio680_1024("piece.csb", ALIGN_BOTTOM_RIGHT, SCALE_FIT);
    ASSERT_NE(n, nullptr);
    float s = 1001.0f / 1024;
    EXPECT_NEAR(n->getPositionX(), 1366 - 680 * s, 1e-2);
}

TEST_F(ReaderManagerTest, ActionNodesRunTheirTimelineFromFrameZero) {
    window(1024, 768);
    Node* looping = ReaderManager::getActionNodeFromStudio("screen.csb", ALIGN_CENTER, SCALE_FIT, true);
    Node* once = ReaderManager::getActionNodeFromStudio("screen.csb", ALIGN_CENTER, SCALE_FIT, false);
    ASSERT_NE(looping, nullptr);
    ASSERT_NE(once, nullptr);
    scene->addChild(looping);
    scene->addChild(once);
    TimelineAction* tl = ReaderManager::getTimeline(looping);
    ASSERT_NE(tl, nullptr);
    EXPECT_TRUE(tl->isLooping());
    ASSERT_NE(ReaderManager::getTimeline(once), nullptr);
    EXPECT_FALSE(ReaderManager::getTimeline(once)->isLooping());
    // After 45 frames the looping timeline has wrapped once and stands at 45 - 30 = 15. The other
    // stopped at its last frame, 30, and is no longer found on its node.
    frames(45);
    EXPECT_NEAR(looping->getChildByName("hello")->getRotation(), 15, 1e-3);
    EXPECT_FLOAT_EQ(once->getChildByName("hello")->getRotation(), 30);
    EXPECT_EQ(ReaderManager::getTimeline(once), nullptr);  // finished
    // A view picks a named animation of the running timeline.
    ASSERT_TRUE(tl->play("wave", true));
    EXPECT_NEAR(looping->getChildByName("hello")->getRotation(), 10, 1e-3);
    frames(15);
    EXPECT_NEAR(looping->getChildByName("hello")->getRotation(), 15, 1e-3);
}

// A stretch scales each axis by itself: 720 / 680 across and 1280 / 1024 = 1.25 up. The timeline
// is already attached when the loader returns, without the node being in a scene.
TEST_F(ReaderManagerTest, PortraitActionNodesAreFittedAndAnimated) {
    window(720, 1280);
    Node* n = ReaderManager::getActionNodeFromStudio680_1024("panel.csb", ALIGN_CENTER, SCALE_STRETCH, true);
    ASSERT_NE(n, nullptr);
    EXPECT_FLOAT_EQ(n->getScaleX(), 720.0f / 680);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.25f);
    EXPECT_NE(ReaderManager::getTimeline(n), nullptr);
}

TEST_F(ReaderManagerTest, TheBareActionWaitsForTheCallersNode) {
    Action* a = ReaderManager::getActionFromStudio("screen.csb", false);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->isActive());
    Node* n = ReaderManager::getNodeFromStudio("screen.csb", ALIGN_NONE, SCALE_NONE);
    ASSERT_NE(n, nullptr);
    scene->addChild(n);
    // A value that is not on the track, so reading 0 right after runAction proves that starting
    // the action applies frame 0 immediately.
    n->getChildByName("hello")->setRotation(99);
    n->runAction(a);
    EXPECT_FLOAT_EQ(n->getChildByName("hello")->getRotation(), 0);
    frames(30);
    EXPECT_FLOAT_EQ(n->getChildByName("hello")->getRotation(), 30);
}

TEST_F(ReaderManagerTest, MissingLayoutsGiveNothing) {
    EXPECT_EQ(ReaderManager::getNodeFromStudio("nope.csb", ALIGN_CENTER, SCALE_FIT), nullptr);
    EXPECT_EQ(ReaderManager::getActionNodeFromStudio("nope.csb", ALIGN_CENTER, SCALE_FIT, true), nullptr);
    EXPECT_EQ(ReaderManager::getActionFromStudio("nope.csb", true), nullptr);
    EXPECT_EQ(ReaderManager::getTimeline(nullptr), nullptr);
    // Three loads asked for the same missing name, yet the log counts one failure.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
}

}  // namespace
