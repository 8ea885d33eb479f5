// The game's own effect files and the two small pictures that go with them,
// read from the installed asset tree: each effect must load cleanly, reach
// about as far as it should, and end in time (or keep going, for the endless
// one), since the game drops them on the effect layer and never looks back.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/base/FileUtils.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

using engine::AssetLog;
using engine::ParticleSystem;
using engine::Vec2;

class GameFiles : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils& f = engine::FileUtils::getInstance();
        oldRoot = f.getAssetRoot();
        f.setAssetRoot(MENAGERIE_TEST_ASSETS);
        f.resetSearchPaths();
        AssetLog::getInstance().clear();
    }
    void TearDown() override {
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setAssetRoot(oldRoot);
        AssetLog::getInstance().clear();
        EngineFixture::TearDown();
    }
    // Loaded, seeded and placed in the middle of the design frame.
    ParticleSystem* place(const std::string& file) {
        ParticleSystem* ps = ParticleSystem::create(file);
        if (!ps) return nullptr;
        ps->setSeed(11);
        ps->setPosition(kCentre);
        scene->addChild(ps);
        return ps;
    }
    // How far out the body of the effect is: four in five live particles lie
    // within this distance, so a few stragglers do not count.
    static float reach(const ParticleSystem* ps, const Vec2& from) {
        std::vector<float> d;
        for (const auto& p : ps->getParticles()) d.push_back((ps->particleWorldPosition(p) - from).length());
        if (d.empty()) return 0;
        auto k = d.begin() + static_cast<std::ptrdiff_t>((d.size() - 1) * 4 / 5);
        std::nth_element(d.begin(), k, d.end());
        return *k;
    }

    static inline const Vec2 kCentre{512, 384};
    std::string oldRoot;
};

struct Effect {
    const char* file;
    float emitFor;             // seconds of emission; negative runs for ever
    float goneBy;              // the last particle has died by then
    float minReach, maxReach;  // furthest a particle gets from the emitter, design px
};

void PrintTo(const Effect& e, std::ostream* os) { *os << e.file; }

class EveryEffect : public GameFiles, public ::testing::WithParamInterface<Effect> {};

// Reaches: a twinkle stays within about 80 px, small bursts about 200 px
// across, the map burst about 300, the start ring about 250, and the step-end
// shower covers most of the screen.
const Effect kEffects[] = {
    {"particle/chuxian/xiaoxing.plist", 0.5f, 1.2f, 20, 50},
    {"particle/wancheng/particle_wancheng1.plist", 0.05f, 1.5f, 70, 130},
    {"particle/wancheng/particle_wancheng2.plist", 0.05f, 1.5f, 70, 130},
    {"particle/wancheng/particle_wancheng3.plist", 0.05f, 1.5f, 70, 160},
    {"particle/huanzhuang/particle_huanzhuang1.plist", 2.0f, 2.8f, 10, 60},
    {"particle/huanzhuang/particle_huanzhuang2.plist", 2.0f, 2.8f, 10, 60},
    {"particle/huanzhuang/particle_huanzhuang3.plist", 2.0f, 2.8f, 10, 60},
    {"particle/wancheng/particle_xingxing.plist", 1.0f, 2.5f, 380, 1200},
    {"particle/wancheng/particle_xingxing_aixin.plist", 1.0f, 2.5f, 300, 1200},
    {"particle/kaichang/particle_dianji.plist", 0.05f, 1.0f, 100, 145},
    {"particle/guanka/particle_guanka.plist", 0.05f, 1.5f, 120, 175},
    {"moregames/anniu_gen.plist", -1, 0, 2, 30},
};

TEST_P(EveryEffect, LoadsCleanlyReachesAsFarAsItShouldAndEndsInTime) {
    const Effect& e = GetParam();
    ParticleSystem* ps = place(e.file);
    ASSERT_NE(ps, nullptr) << e.file;
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    ASSERT_NE(ps->getTexture(), nullptr) << "every effect draws a picture";
    EXPECT_EQ(ps->getPositionType(), ParticleSystem::PositionType::Free);
    ps->retain();

    int peak = 0;
    std::vector<std::pair<int, float>> spread;  // live count and reach, frame by frame
    double emptyAt = -1, removedAt = -1;
    const double watch = e.emitFor < 0 ? 5.0 : 3.0;
    while (clock->now() < watch && removedAt < 0) {
        frames(1);
        peak = std::max(peak, ps->getParticleCount());
        spread.emplace_back(ps->getParticleCount(), reach(ps, kCentre));
        if (ps->getParticleCount() == 0 && emptyAt < 0 && clock->now() > 0.1) emptyAt = clock->now();
        if (!ps->getParent()) removedAt = clock->now();
    }
    // Judged while at least half the particles are out: the effect as seen,
    // not its last few fading sparks.
    float far = 0;
    for (const auto& [count, r] : spread)
        if (2 * count >= peak) far = std::max(far, r);
    EXPECT_GT(peak, 0);
    EXPECT_LE(peak, ps->getTotalParticles());
    EXPECT_GE(far, e.minReach);
    EXPECT_LE(far, e.maxReach);
    if (e.emitFor < 0) {
        EXPECT_TRUE(ps->isActive()) << "still emitting after " << watch << " s";
        EXPECT_GT(ps->getParticleCount(), 0);
        EXPECT_LT(emptyAt, 0) << "ran dry at " << emptyAt << " s";
        EXPECT_NE(ps->getParent(), nullptr) << "an endless one is never removed by itself";
    } else {
        EXPECT_NEAR(ps->getDuration(), e.emitFor, 1e-4);
        EXPECT_TRUE(ps->isAutoRemoveOnFinish());
        ASSERT_GT(removedAt, 0) << "still on the layer after " << watch << " s";
        EXPECT_LE(removedAt, e.goneBy + 2 * kFrame);
        EXPECT_GE(removedAt, e.emitFor);
        EXPECT_EQ(ps->getParticleCount(), 0);
    }
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    ps->release();
}

INSTANTIATE_TEST_SUITE_P(Table, EveryEffect, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<Effect>& param) {
                             std::string name = param.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// Trail emitters are moved by the game; what they leave behind must stay
// where it was born, strung out along the way.
struct Trail {
    const char* file;
    Vec2 move;        // the emitter goes this far in one second
    float minLength;  // how long a trail is left behind it: the emitter's speed
    float maxLength;  // times the particles' lives, give or take their drift
};

void PrintTo(const Trail& t, std::ostream* os) { *os << t.file; }

class Trails : public GameFiles, public ::testing::WithParamInterface<Trail> {};

const Trail kTrails[] = {
    {"particle/huanzhuang/particle_huanzhuang1.plist", {0, 700}, 250, 580},
    {"particle/huanzhuang/particle_huanzhuang2.plist", {700, 0}, 250, 580},
    {"particle/huanzhuang/particle_huanzhuang3.plist", {-500, 500}, 250, 580},
    // Round a button, one side a second: a short glittering tail only.
    {"moregames/anniu_gen.plist", {200, 0}, 40, 140},
};

TEST_P(Trails, LeaveATrailBehindAMovingEmitter) {
    const Trail& t = GetParam();
    ParticleSystem* ps = place(t.file);
    ASSERT_NE(ps, nullptr);
    ps->runAction(engine::MoveBy::create(1.0f, t.move));
    frames(54);  // most of the way along
    const Vec2 head = ps->getPosition();
    float tail = 0;
    for (const auto& p : ps->getParticles()) tail = std::max(tail, (ps->particleWorldPosition(p) - head).length());
    EXPECT_GE(tail, t.minLength);
    EXPECT_LE(tail, t.maxLength);
    // Nothing is left near the start once the emitter has long gone past it.
    float nearStart = 1e9f;
    for (const auto& p : ps->getParticles())
        nearStart = std::min(nearStart, (ps->particleWorldPosition(p) - kCentre).length());
    EXPECT_GT(nearStart, 60);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Trails, ::testing::ValuesIn(kTrails),
                         [](const ::testing::TestParamInfo<Trail>& param) {
                             std::string name = param.param.file;
                             name = name.substr(name.rfind('/') + 1);
                             return name.substr(0, name.find('.'));
                         });

// Both parts of the step-end shower start together and end together.
TEST_F(GameFiles, StepEndStarsAndHeartsPlayAsOneShower) {
    ParticleSystem* stars = place("particle/wancheng/particle_xingxing.plist");
    ParticleSystem* hearts = place("particle/wancheng/particle_xingxing_aixin.plist");
    ASSERT_NE(stars, nullptr);
    ASSERT_NE(hearts, nullptr);
    EXPECT_NE(stars->getTexture(), hearts->getTexture());
    EXPECT_FLOAT_EQ(stars->getDuration(), hearts->getDuration());
    frames(30);
    EXPECT_GT(stars->getParticleCount(), hearts->getParticleCount()) << "mostly stars, hearts among them";
    EXPECT_GT(hearts->getParticleCount(), 5);
}

TEST_F(GameFiles, CheckMarkIsGreenInsideAPlumOutlineOnAClearCanvas) {
    engine::FileUtils::getInstance().addSearchPath("common");  // as the game does
    engine::Image* img = engine::Image::createWithFile("duigou.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 120);
    EXPECT_EQ(img->getHeight(), 110);
    EXPECT_EQ(img->getPixel(2, 2).a, 0) << "corners are clear";
    EXPECT_EQ(img->getPixel(117, 107).a, 0);
    // Along the long arm: green, fully opaque.
    engine::Color4B mid = img->getPixel(74, 54);
    EXPECT_EQ(mid.a, 255);
    EXPECT_GT(mid.g, mid.r + 40);
    EXPECT_GT(mid.g, mid.b + 40);
    // Just outside the green: the dark outline.
    engine::Color4B edge = img->getPixel(47, 97);
    EXPECT_EQ(edge.a, 255);
    EXPECT_LT(edge.r + edge.g + edge.b, 3 * 100);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

TEST_F(GameFiles, CameraFlashIsPlainOpaqueWhite) {
    engine::Image* img = engine::Image::createWithFile("printscreen/effect.png");
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 16);
    EXPECT_EQ(img->getHeight(), 16);
    int off = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            engine::Color4B p = img->getPixel(x, y);
            if (p.r != 255 || p.g != 255 || p.b != 255 || p.a != 255) ++off;
        }
    EXPECT_EQ(off, 0);
}

}  // namespace
