// The demo effects under assets/particle/demo, played from the installed asset
// tree with the real particle textures and drawn off screen. Set MENAGERIE_SHOT_DIR to keep the frames.
#include <cmath>
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Scheduler.h"
#include "engine/fx/MotionStreak.h"
#include "engine/fx/ParticleSystem.h"

namespace engine::testing {
namespace {

constexpr Color4B kSky{0x8F, 0xD8, 0xF8, 255};
constexpr int kFrameW = 480, kFrameH = 360;

// Where something was drawn over the background.
struct Coverage {
    int pixels = 0;
    // The limits start the wrong way round so that the first pixel found sets all four. If nothing
    // was drawn they stay that way, with maxX at -1.
    int minX = INT32_MAX, minY = INT32_MAX, maxX = -1, maxY = -1;
    int quadrants[4] = {0, 0, 0, 0};  // around the probe centre
};

// A test puts an effect in the scene, moves time on with runTo(), draws with shot() and measures
// the frame with coverage() or by single pixels. Times are counted from the start of the test, not
// from the last call.
class DemoEffects : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // A roomier frame than the fixture's, on the same window.
        renderer.reset();
        // The old renderer had to be destroyed first, because an SDL window can have only one
        // renderer at a time.
        renderer = SdlRenderer::create(window, kFrameW, kFrameH);
        ASSERT_NE(renderer, nullptr);
        Director* d = Director::getInstance();
        // The director gets a bare pointer; the fixture goes on owning the renderer and must keep
        // it for as long as the director draws with it.
        d->setRenderer(renderer.get());
        d->setWinSize(Size(kFrameW, kFrameH));
        // The director shares this clock, and runTo() moves it on, so the frames do not depend on
        // how fast the machine is.
        clock = std::make_shared<VirtualClock>();
        d->setClock(clock);
        scene = Scene::create();
        d->runWithScene(scene);
        FileUtils& f = FileUtils::getInstance();
        oldRoot = f.getAssetRoot();
        f.setAssetRoot(MENAGERIE_TEST_ASSETS);
        f.resetSearchPaths();
        // Cleared so that the failure counts checked later take in only what this test loads.
        AssetLog::getInstance().clear();
    }
    void TearDown() override {
        // FileUtils is shared by the whole process, so the root must be put back or later tests
        // would look for their files here.
        FileUtils::getInstance().setAssetRoot(oldRoot);
        RenderFixture::TearDown();
    }

    ParticleSystem* load(const std::string& name, const Vec2& at) {
        ParticleSystem* ps = ParticleSystem::create("particle/demo/" + name);
        if (ps) {
            // A fixed seed gives the same particles on each run; the pixel limits in the tests
            // depend on that. The result is null if the effect could not be made, so callers check
            // it before use.
            ps->setSeed(3);
            ps->setPosition(at);
            scene->addChild(ps);
        }
        return ps;
    }
    // Runs the game clock on to the given time since the start.
    void runTo(double seconds) {
        // Adding up 1/60 leaves small rounding errors. The allowance of 1e-9 stops a sum just
        // short of the target from costing an extra frame, so runTo(0.3) plays 18 frames. A time
        // already reached plays none.
        while (clock->now() + 1e-9 < seconds) {
            clock->advance(1.0 / 60);
            Director::getInstance()->tick(1.0 / 60);
        }
    }
    Image* shot(const std::string& name) {
        Image* frame = drawFrame(scene, kSky);
        if (const char* dir = std::getenv("MENAGERIE_SHOT_DIR"); dir && frame)
            frame->saveToFile(std::string(dir) + "/" + name + ".png");
        return frame;
    }
    static Coverage coverage(const Image* img, const Vec2& centre) {
        Coverage c;
        for (int y = 0; y < img->getHeight(); ++y) {
            for (int x = 0; x < img->getWidth(); ++x) {
                Color4B p = img->getPixel(x, y);
                int diff = std::abs(p.r - kSky.r) + std::abs(p.g - kSky.g) + std::abs(p.b - kSky.b);
                // The differences of the three colour channels are added up, and a sum under 24
                // still counts as sky, so the faintest edges of a particle are left out.
                if (diff < 24) continue;
                // Image rows run downwards while world y runs upwards, so the row is flipped: in a
                // frame 360 high, row 0 becomes y 359.
                int wy = img->getHeight() - 1 - y;
                ++c.pixels;
                c.minX = std::min(c.minX, x);
                c.maxX = std::max(c.maxX, x);
                c.minY = std::min(c.minY, wy);
                c.maxY = std::max(c.maxY, wy);
                // The index adds 1 for right of the centre and 2 for above it, so 0 and 1 are the
                // lower quarters, 2 and 3 the upper ones.
                c.quadrants[(x >= centre.x ? 1 : 0) + (wy >= centre.y ? 2 : 0)]++;
            }
        }
        return c;
    }

    std::shared_ptr<VirtualClock> clock;
    Scene* scene = nullptr;
    std::string oldRoot;
};

TEST_F(DemoEffects, SparkleTwinklesCloseByAndGoesAway) {
    const Vec2 at(240, 180);
    ParticleSystem* ps = load("sparkle.plist", at);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    EXPECT_EQ(ps->getDescription().blend, BlendMode::Additive);
    // The effect removes itself from the scene when it is over, which would leave ps dangling for
    // the parent check at the end.
    ps->retain();
    runTo(0.3);
    Coverage early = coverage(shot("sparkle_0.3s"), at);
    EXPECT_GT(early.pixels, 300) << "visible at once";
    EXPECT_GE(early.minX, 240 - 90);
    EXPECT_LE(early.maxX, 240 + 90);
    EXPECT_GE(early.minY, 180 - 90);
    EXPECT_LE(early.maxY, 180 + 90) << "a twinkle stays close to what it marks";
    runTo(1.0);
    Coverage late = coverage(shot("sparkle_1.0s"), at);
    EXPECT_LT(late.pixels, early.pixels) << "fading out";
    runTo(1.5);
    EXPECT_EQ(ps->getParent(), nullptr) << "a one-shot leaves by itself";
    ps->release();
}

TEST_F(DemoEffects, StarsBurstUpThenFallBack) {
    const Vec2 at(240, 120);
    ParticleSystem* ps = load("stars.plist", at);
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->getDuration(), 0.3f);
    runTo(0.3);
    EXPECT_EQ(ps->getParticleCount(), ps->getTotalParticles()) << "the whole burst is out in 0.3 s";
    Coverage early = coverage(shot("stars_0.3s"), at);
    EXPECT_GT(early.pixels, 2000);
    EXPECT_GT(early.quadrants[2] + early.quadrants[3], early.quadrants[0] + early.quadrants[1])
        << "thrown upwards";
    EXPECT_GT(early.maxY, 120 + 80);
    runTo(0.35);
    EXPECT_FALSE(ps->isActive());
    runTo(1.0);
    Coverage late = coverage(shot("stars_1.0s"), at);
    EXPECT_GT(late.pixels, 200) << "still on screen";
    EXPECT_GT(late.maxX - late.minX, 2 * (early.maxX - early.minX)) << "flung wide";
    EXPECT_GT(late.quadrants[2] + late.quadrants[3], late.quadrants[0] + late.quadrants[1])
        << "mostly still above where they started";
    EXPECT_LT(late.pixels, early.pixels) << "shrinking away";
    runTo(0.3 + 1.5 + 0.05);  // emission, then the longest life
    // ps was not retained in this test and may be gone by now, so the scene is asked instead.
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "the burst tidies itself away";
}

TEST_F(DemoEffects, GlitterSwirlsAllRoundItsCentre) {
    const Vec2 at(240, 180);
    ParticleSystem* ps = load("glitter.plist", at);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->getDescription().mode, ParticleDescription::Mode::Radius);
    runTo(0.3);
    Coverage early = coverage(shot("glitter_0.3s"), at);
    EXPECT_GT(early.pixels, 200);
    runTo(1.0);
    Coverage late = coverage(shot("glitter_1.0s"), at);
    EXPECT_GT(late.pixels, early.pixels) << "the swirl fills in";
    // One spiral arm sweeps round: by now it reaches into at least three quarters.
    int quarters = 0;
    // A quarter counts only if it holds more than a twentieth of the drawn pixels, so a few stray
    // ones are not enough: with 4000 pixels it needs at least 201.
    for (int q = 0; q < 4; ++q) quarters += late.quadrants[q] > late.pixels / 20 ? 1 : 0;
    EXPECT_GE(quarters, 3);
    EXPECT_GE(late.minX, 240 - 160);
    EXPECT_LE(late.maxX, 240 + 160) << "no further out than the largest radius";
    EXPECT_TRUE(ps->isActive()) << "runs until stopped";
}

TEST_F(DemoEffects, StreakTrailsAndFadesBehindAMovingNode) {
    MotionStreak* s = MotionStreak::create(0.5f, 1, 16, Color3B(0xFF, 0x6B, 0x63), std::string("common/streak.png"));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    scene->addChild(s);
    // Sweep left to right along a wave.
    for (int i = 0; i <= 60; ++i) {
        float x = 60 + 6.0f * i;
        s->setPosition(x, 180 + 60 * std::sin(x / 50.0f));
        // Plays one frame for each step, so the streak gets a new point every 1/60 s and a point's
        // age follows from its step: the one set at step i is (60 - i) / 60 s older than the head.
        runTo((i + 1) / 60.0);
    }
    Image* frame = shot("streak_1.0s");
    Vec2 head = s->getPosition();
    // The head is the very end of the ribbon, at x 420, so the probe looks 3 pixels behind it,
    // where the ribbon has been drawn.
    Color4B atHead = worldPixel(frame, static_cast<int>(head.x) - 3, static_cast<int>(head.y));
    EXPECT_TRUE(near(atHead, Color4B(0xFF, 0x6B, 0x63, 255), 40)) << "solid right behind the node";
    // Step 10 lies 50 frames back, about 0.83 s, well past the fade time of 0.5 s.
    float oldX = 60 + 6.0f * 10;  // a point over half a second old
    Color4B atOld = worldPixel(frame, static_cast<int>(oldX), static_cast<int>(180 + 60 * std::sin(oldX / 50.0f)));
    EXPECT_TRUE(near(atOld, kSky, 4)) << "faded away";
    // Step 45 lies 15 frames back. The colour there must differ from both the sky and the head,
    // which rules out a streak that vanishes at once or does not fade at all.
    float midX = 60 + 6.0f * 45;  // a quarter second old: half faded
    Color4B atMid = worldPixel(frame, static_cast<int>(midX), static_cast<int>(180 + 60 * std::sin(midX / 50.0f)));
    EXPECT_FALSE(near(atMid, kSky, 10));
    EXPECT_FALSE(near(atMid, atHead, 10));
}

}  // namespace
}  // namespace engine::testing
