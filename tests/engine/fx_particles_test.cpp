// Particle simulation: emission, life and death, motion in both modes, where
// particles live when the emitter moves, and what gets drawn.
#include <algorithm>
#include <cmath>
#include <string>

#include "FxSupport.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using fxtest::FxFixture;
using fxtest::RecordingRenderer;

namespace {

// A still particle that lives long and sits exactly on the emitter.
ParticleDescription stillDescription() {
    // Emission is 30 a second, one birth every two frames at 60 frames a second. The helper sets
    // only what the tests lean on and leaves other fields at their defaults, so a changed default
    // in ParticleDescription can shift results here.
    ParticleDescription d;
    d.maxParticles = 1000;
    d.emissionRate = 30;
    // Ten seconds outlasts the run of tests that keep this value, so their live count equals the
    // number of births so far, and getParticles()[0] stays the same particle throughout.
    d.life = 10;
    d.speed = 0;
    // A negative finish size means the particle keeps its start size for life.
    d.endSize = -1;
    return d;
}

class Particles : public FxFixture {
protected:
    // Builds a system without a texture and hangs it under the given parent, or under the scene
    // when none is given. The parent holds it from then on, so a test that expects it to be
    // removed has to retain it first.
    ParticleSystem* add(const ParticleDescription& d, Node* parent = nullptr) {
        ParticleSystem* ps = ParticleSystem::createWithDescription(d);
        // The fixed seed makes runs repeat, and two systems added from the same description
        // produce the same particles. VarianceStaysInRangeAndSeedsRepeat depends on that.
        ps->setSeed(7);
        (parent ? parent : scene)->addChild(ps);
        return ps;
    }
};

// With no deaths during the run, expected is the smaller of rate * frameCount / 60 and the pool.
// For example 120 a second for 15 frames gives 30, while 120 a second for 60 frames would give 120
// but stops at a pool of 50.
struct EmissionCase {
    float rate;
    int pool;
    int frameCount;
    int expected;
};

// GoogleTest finds this overload by argument lookup and uses it in failure messages in place of a
// raw byte dump of the struct.
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.rate << "/s into a pool of " << c.pool << " for " << c.frameCount << " frames";
}

class EmissionCount : public Particles, public ::testing::WithParamInterface<EmissionCase> {};

// An exact count is compared, so a rate that does not divide evenly into frames must carry its
// remainder over: at 10 a second a birth is due only every sixth frame, and 120 frames must still
// give 20.
TEST_P(EmissionCount, RateAndPoolAreRespected) {
    const EmissionCase& c = GetParam();
    ParticleDescription d = stillDescription();
    d.emissionRate = c.rate;
    d.maxParticles = c.pool;
    ParticleSystem* ps = add(d);
    frames(c.frameCount);
    EXPECT_EQ(ps->getParticleCount(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, EmissionCount,
                         ::testing::Values(EmissionCase{30, 1000, 60, 30},   // one second
                                           EmissionCase{60, 1000, 30, 30},   // one a frame
                                           EmissionCase{10, 1000, 120, 20},  // slower than the frames
                                           EmissionCase{120, 1000, 15, 30},  // two a frame
                                           EmissionCase{120, 50, 60, 50},    // the pool caps it
                                           EmissionCase{30, 0, 60, 0}),
                         [](const ::testing::TestParamInfo<EmissionCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique in the suite. The rate is cut to a whole number, so two
                             // rows that differ only in a fraction of the rate would clash.
                             const EmissionCase& c = i.param;
                             return "rate" + std::to_string(static_cast<int>(c.rate)) + "_pool" +
                                    std::to_string(c.pool) + "_frames" + std::to_string(c.frameCount);
                         });

// Lives run from 0.05 to 0.35 s and average 0.2 s, so 200 births a second would keep about 40
// alive. The pool of 12 is therefore under constant pressure while slots keep coming free.
TEST_F(Particles, PoolIsNeverExceededWhileParticlesDieAndRefill) {
    ParticleDescription d = stillDescription();
    d.maxParticles = 12;
    d.emissionRate = 200;
    d.life = 0.2f;
    d.lifeVar = 0.15f;
    ParticleSystem* ps = add(d);
    int most = 0;
    for (int i = 0; i < 300; ++i) {
        frames(1);
        // The count is checked after each frame, since a brief overshoot would be gone by the end
        // of the run.
        ASSERT_LE(ps->getParticleCount(), 12) << "frame " << i;
        most = std::max(most, ps->getParticleCount());
    }
    // The upper limit alone would also pass for a system that hardly emits; this demands that the
    // pool really fills.
    EXPECT_EQ(most, 12);
}

// One description serves both systems. The duration is set only after the first is made, so the
// first must be unaffected by the later change.
TEST_F(Particles, RunsForEverWithoutDurationAndStopsWithOne) {
    ParticleDescription d = stillDescription();
    d.life = 1;
    ParticleSystem* forever = add(d);
    d.duration = 2;
    ParticleSystem* finite = add(d);
    // Ten seconds is well past the finite system's last death, which comes at about 3 s: 2 s of
    // emission plus 1 s of life.
    frames(600);
    EXPECT_TRUE(forever->isActive());
    // 30 births a second times 1 s of life gives 30; the margin of one covers a birth and a death
    // falling on neighbouring frames.
    EXPECT_NEAR(forever->getParticleCount(), 30, 1) << "steady state is rate times life";
    EXPECT_FALSE(finite->isActive());
    EXPECT_EQ(finite->getParticleCount(), 0);
    EXPECT_EQ(finite->getParent(), scene) << "without auto-remove a finished system stays";
}

TEST_F(Particles, AutoRemoveWaitsForDurationAndTheLastParticle) {
    ParticleDescription d = stillDescription();
    d.duration = 0.5f;
    d.life = 1;
    ParticleSystem* ps = add(d);
    ps->setAutoRemoveOnFinish(true);
    // Auto-removal drops the scene's reference, so the test holds its own to go on reading the
    // system afterwards. The release at the end balances it.
    ps->retain();
    // 33 frames is 0.55 s, so emission has ended at 0.5 s while the oldest particles are only
    // about half way through their one second.
    frames(33);  // just past the duration: stopped, but its particles live on
    EXPECT_FALSE(ps->isActive());
    EXPECT_EQ(ps->getParent(), scene);
    frames(54);  // 1.45 s: the last-born particle is still alive
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), scene);
    frames(6);  // 1.55 s: duration + life has passed
    EXPECT_EQ(ps->getParent(), nullptr);
    EXPECT_EQ(ps->getParticleCount(), 0);
    ps->release();
}

// An endless system never finishes by its clock, so auto-remove has no effect until stopSystem
// ends emission. From then on it behaves like a finished one and leaves when its last particle
// dies.
TEST_F(Particles, StoppedEndlessSystemAlsoRemovesItselfOnceEmpty) {
    ParticleDescription d = stillDescription();
    d.life = 0.5f;
    ParticleSystem* ps = add(d);
    ps->setAutoRemoveOnFinish(true);
    ps->retain();
    frames(60);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    ps->stopSystem();
    int before = ps->getParticleCount();
    ASSERT_GT(before, 0);
    // Forty frames is 0.67 s, longer than the 0.5 s a particle lives, so the system must have
    // emptied by then. The loop ends early once it has left the scene.
    for (int i = 0; i < 40 && ps->getParent(); ++i) {
        frames(1);
        EXPECT_LE(ps->getParticleCount(), before) << "no new particles after stopSystem";
        // The limit is lowered each frame, so the count may only fall; a single late birth that
        // outpaced the deaths would show up.
        before = ps->getParticleCount();
    }
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    ps->release();
}

TEST_F(Particles, ResetStartsAgainAndShrinkingThePoolDropsParticles) {
    ParticleDescription d = stillDescription();
    d.duration = 0.5f;
    ParticleSystem* ps = add(d);
    frames(60);
    EXPECT_FALSE(ps->isActive());
    // Half a second at 30 a second gives 15, and with lives of 10 s they are all still there after
    // emission has stopped.
    EXPECT_EQ(ps->getParticleCount(), 15);
    // A reset must clear three things together: the stopped state, the particles and the elapsed
    // time. If the elapsed time stayed past 0.5 s, the system would stop again at once and the
    // next count would not reach 10.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getElapsed(), 0);
    frames(20);
    EXPECT_EQ(ps->getParticleCount(), 10);
    // Lowering the pool below the live count drops the surplus at once, without a frame in
    // between. The frames that follow show that emission does not climb past the new limit either.
    ps->setTotalParticles(4);
    EXPECT_EQ(ps->getParticleCount(), 4);
    frames(20);
    EXPECT_EQ(ps->getParticleCount(), 4);
}

TEST_F(Particles, SettersReachTheSimulation) {
    ParticleSystem* ps = add(stillDescription());
    ps->setEmissionRate(60);
    // 0.26 s lies between frame 15 (0.25 s) and frame 16 (0.267 s), so rounding in the summed
    // frame times cannot move the stopping point to another frame.
    ps->setDuration(0.26f);
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), 16) << "one a frame until the frame that passes 0.26 s";
    EXPECT_FALSE(ps->isActive());
}

// The move is always 200 to the right, made either by the emitter or by its parent. Positions are
// in world space: the parent at (10, 20) plus the emitter at (100, 100) gives a birth at (110,
// 120), and a particle that follows ends at (310, 120).
struct FollowCase {
    const char* name;
    ParticleSystem::PositionType type;
    bool moveParent;
    Vec2 expected;  // where the particle is drawn after the move
};

void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class EmitterMoves : public Particles, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(EmitterMoves, FreeParticlesStayWhereTheyWereBorn) {
    const FollowCase& c = GetParam();
    Node* holder = addNode();
    holder->setPosition(10, 20);
    ParticleDescription d = stillDescription();
    // With a pool of one and a long life, index 0 before and after the move is the same particle.
    d.maxParticles = 1;
    ParticleSystem* ps = add(d, holder);
    // The type is chosen before the first frame, so the particle is born under the mode being
    // tested.
    ps->setPositionType(c.type);
    ps->setPosition(100, 100);
    frames(3);
    ASSERT_EQ(ps->getParticleCount(), 1);
    Vec2 born = ps->particleWorldPosition(ps->getParticles()[0]);
    EXPECT_NEAR(born.x, 110, 1e-3);
    EXPECT_NEAR(born.y, 120, 1e-3);
    (c.moveParent ? static_cast<Node*>(holder) : ps)->setPosition(c.moveParent ? Vec2(210, 20) : Vec2(300, 100));
    frames(3);
    Vec2 now = ps->particleWorldPosition(ps->getParticles()[0]);
    EXPECT_NEAR(now.x, c.expected.x, 1e-3) << c.name;
    EXPECT_NEAR(now.y, c.expected.y, 1e-3) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, EmitterMoves,
                         ::testing::Values(FollowCase{"free, emitter", ParticleSystem::PositionType::Free, false, {110, 120}},
                                           FollowCase{"free, parent", ParticleSystem::PositionType::Free, true, {110, 120}},
                                           FollowCase{"relative, emitter", ParticleSystem::PositionType::Relative, false, {310, 120}},
                                           FollowCase{"relative, parent", ParticleSystem::PositionType::Relative, true, {310, 120}}),
                         [](const ::testing::TestParamInfo<FollowCase>& i) {
                             // Commas and spaces are not allowed in test names, so each becomes an
                             // underscore: "free, emitter" turns into "free__emitter".
                             std::string n = i.param.name;
                             for (char& ch : n)
                                 if (ch == ',' || ch == ' ') ch = '_';
                             return n;
                         });

TEST_F(Particles, FreeTrailKeepsEachParticleAtItsBirthplace) {
    ParticleDescription d = stillDescription();
    // One birth a frame, so each position of the emitter gets exactly one particle.
    d.emissionRate = 60;
    ParticleSystem* ps = add(d);
    ps->setPositionType(ParticleSystem::PositionType::Free);
    for (int i = 0; i < 5; ++i) {
        // The emitter is moved before the frame runs, so the particle born in step i starts at x =
        // 100 + 10 * i.
        ps->setPosition(100.0f + 10 * i, 50);
        frames(1);
    }
    ASSERT_EQ(ps->getParticleCount(), 5);
    std::vector<float> xs;
    for (const auto& p : ps->getParticles()) xs.push_back(ps->particleWorldPosition(p).x);
    // Sorted so that the test does not depend on the order in which the system keeps its
    // particles.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{100, 110, 120, 130, 140}));
}

TEST_F(Particles, RadiusModeCirclesAtTheExpectedRadius) {
    ParticleDescription d = stillDescription();
    d.mode = ParticleDescription::Mode::Radius;
    d.life = 1;
    // A variance of 180 either way starts particles anywhere on the circle, so the radius is
    // checked in all directions.
    d.angleVar = 180;
    d.startRadius = 100;
    d.endRadius = 20;
    d.rotatePerSecond = 90;
    // Turning speeds differ between particles, but turning must not change the distance from the
    // centre.
    d.rotatePerSecondVar = 45;
    ParticleSystem* ps = add(d);
    ps->setPosition(300, 200);
    // 45 frames is 0.75 s, short of the 1 s life, so the particles seen are at many stages of
    // closing in and none has been replaced.
    frames(45);
    ASSERT_GT(ps->getParticleCount(), 10);
    for (const auto& p : ps->getParticles()) {
        // Radius closes in linearly over the particle's life.
        float expected = 20 + 80 * (p.timeToLive / d.life);
        Vec2 w = ps->particleWorldPosition(p);
        EXPECT_NEAR(w.distance(Vec2(300, 200)), expected, 0.05f);
    }
}

// Lives vary from 0.5 to 1.5 s. To arrive at the inner radius exactly at death, each particle must
// close in at a rate taken from its own life; one shared rate would make short lives stop short
// and long ones go too far.
TEST_F(Particles, RadiusModeReachesTheInnerCircleWhateverTheLife) {
    ParticleDescription d = stillDescription();
    d.mode = ParticleDescription::Mode::Radius;
    d.emissionRate = 60;
    d.life = 1;
    d.lifeVar = 0.5f;
    d.angleVar = 180;
    d.startRadius = 100;
    d.endRadius = 20;
    ParticleSystem* ps = add(d);
    int dying = 0;
    for (int f = 0; f < 120; ++f) {
        frames(1);
        for (const auto& p : ps->getParticles()) {
            float r = p.pos.length();
            ASSERT_GE(r, 20 - 0.05f) << "never inside the inner circle";
            // Less than one frame of life left means this is the last time the particle can be
            // seen.
            if (p.timeToLive < 1.0f / 60) {
                ++dying;
                // The fastest case closes 80 px in 0.5 s, which is 160 px a second or about 2.7 px
                // a frame, hence the margin of 3.
                EXPECT_NEAR(r, 20, 3) << "on the inner circle when it dies (within a frame of travel)";
            }
        }
    }
    // Makes sure the check at the end of life ran often enough to mean something.
    EXPECT_GT(dying, 10);
}

TEST_F(Particles, RadiusModeTurnsCounterClockwise) {
    ParticleDescription d = stillDescription();
    d.mode = ParticleDescription::Mode::Radius;
    d.maxParticles = 1;
    d.emissionRate = 60;
    d.angle = 0;
    // Equal radii leave turning as the only motion.
    d.startRadius = d.endRadius = 50;
    d.rotatePerSecond = 90;
    ParticleSystem* ps = add(d);
    // A particle does not move in the frame of its birth, so it is first seen at its starting
    // angle of 0, on the +x side. Sixty more frames then make exactly one second.
    frames(1);
    ASSERT_EQ(ps->getParticleCount(), 1);
    EXPECT_NEAR(ps->getParticles()[0].pos.x, 50, 1e-3);
    EXPECT_NEAR(ps->getParticles()[0].pos.y, 0, 1e-3);
    frames(60);  // a quarter turn
    EXPECT_NEAR(ps->getParticles()[0].pos.x, 0, 0.05f);
    EXPECT_NEAR(ps->getParticles()[0].pos.y, 50, 0.05f);
}

// The first system checks plain velocity with 90 degrees pointing up; the second starts at rest
// and checks gravity alone.
TEST_F(Particles, GravityModeSpeedAngleAndGravity) {
    ParticleDescription d = stillDescription();
    d.maxParticles = 1;
    d.emissionRate = 60;
    d.angle = 90;
    d.speed = 100;
    ParticleSystem* up = add(d);
    d.angle = 0;
    d.speed = 0;
    d.gravityY = -100;
    ParticleSystem* falling = add(d);
    frames(61);  // born in the first frame, then a second of motion
    ASSERT_EQ(up->getParticleCount(), 1);
    ASSERT_EQ(falling->getParticleCount(), 1);
    Vec2 u = up->getParticles()[0].pos;
    EXPECT_NEAR(u.x, 0, 1e-3);
    EXPECT_NEAR(u.y, 100, 0.05f);
    Vec2 f = falling->getParticles()[0].pos;
    // Exact motion would give -50. Adding sixty steps of 1/60 s gives -50.83 if speed is updated
    // before position and -49.17 if after, so both orders pass.
    EXPECT_NEAR(f.y, -50, 1.5f) << "half g t squared, within the step error";
    EXPECT_LT(f.y, -49);
}

// Radial acceleration acts along the line from the emitter, tangential acceleration at right
// angles to it. A particle leaving along +x therefore stays on the axis under the first and leaves
// it under the second.
TEST_F(Particles, RadialPushesOutAndTangentialTurnsCounterClockwise) {
    struct Case {
        float radial, tangential;
        float minX, maxX;  // after a second, moving off along +x at 50 px/s
        // Zero demands that y stays at 0; otherwise it is the side to which the path must bend by
        // more than 10 px.
        int ySign;
    };
    const Case cases[] = {
        {0, 0, 49.9f, 50.1f, 0},
        {100, 0, 90, 110, 0},    // pushed away: x + about half of 100 t squared
        {-100, 0, -10, 10, 0},   // pulled back towards the emitter
        {0, 100, 10, 50, 1},     // bent up, to the left of travel
        {0, -100, 10, 50, -1},
    };
    // Without acceleration, 50 px/s for one second gives x = 50. A radial 100 adds about 50 and so
    // ends near 100, and a radial -100 takes it back to about 0. The wide limits leave room for
    // step error.
    for (const Case& c : cases) {
        ParticleDescription d = stillDescription();
        d.maxParticles = 1;
        d.emissionRate = 60;
        d.angle = 0;
        d.speed = 50;
        d.radialAccel = c.radial;
        d.tangentialAccel = c.tangential;
        ParticleSystem* ps = add(d);
        frames(61);
        ASSERT_EQ(ps->getParticleCount(), 1);
        Vec2 p = ps->getParticles()[0].pos;
        EXPECT_GT(p.x, c.minX) << c.radial << " " << c.tangential;
        EXPECT_LT(p.x, c.maxX) << c.radial << " " << c.tangential;
        if (c.ySign == 0) {
            EXPECT_NEAR(p.y, 0, 1e-3);
        } else if (c.ySign > 0) {
            EXPECT_GT(p.y, 10);
        } else {
            EXPECT_LT(p.y, -10);
        }
        // Each case takes its system out again so that later cases do not keep stepping it.
        ps->removeFromParent();
    }
}

TEST_F(Particles, HalfwayThroughLifeEveryPropertyIsHalfway) {
    ParticleDescription d = stillDescription();
    d.maxParticles = 1;
    d.emissionRate = 60;
    d.life = 1;
    d.startColor = {1, 0, 0.2f, 1};
    d.endColor = {0, 1, 0.6f, 0};
    d.startSize = 10;
    d.endSize = 30;
    d.startSpin = 0;
    d.endSpin = 90;
    ParticleSystem* ps = add(d);
    // The second system differs only in its finish size, so both are at the same point of life
    // when compared.
    d.endSize = -1;
    ParticleSystem* sameSize = add(d);
    // One frame for the birth and thirty of ageing make 0.5 s of a 1 s life. Blue, for example,
    // goes from 0.2 to 0.6 and must read 0.4.
    frames(31);
    ASSERT_EQ(ps->getParticleCount(), 1);
    ASSERT_EQ(sameSize->getParticleCount(), 1);
    const auto& p = ps->getParticles()[0];
    EXPECT_NEAR(p.timeToLive, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-3);
    EXPECT_NEAR(p.color.b, 0.4f, 1e-3);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-3);
    EXPECT_NEAR(p.size, 20, 1e-2);
    EXPECT_NEAR(p.rotation, 45, 1e-2);
    EXPECT_FLOAT_EQ(sameSize->getParticles()[0].size, 10) << "finish size -1 keeps the start size";
}

TEST_F(Particles, VarianceStaysInRangeAndSeedsRepeat) {
    ParticleDescription d = stillDescription();
    d.life = 1;
    d.lifeVar = 0.5f;
    d.startSize = 20;
    d.startSizeVar = 10;
    d.startColor = {0.5f, 0.5f, 0.5f, 1};
    // Red varies by 1 around 0.5, so raw values run from -0.5 to 1.5 and must be clamped to 0..1.
    // Green stays between 0.25 and 0.75 without clamping.
    d.startColorVar = {1, 0.25f, 0, 0};
    d.endColor = {0.5f, 0.5f, 0.5f, 1};
    d.posVarX = 40;
    ParticleSystem* a = add(d);
    ParticleSystem* b = add(d);
    ParticleSystem* c = add(d);
    // The first two systems keep the seed given by add; only this one is reseeded, before any
    // particle is born.
    c->setSeed(8);
    frames(2);
    ASSERT_EQ(a->getParticleCount(), 1);
    frames(58);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    // Lives vary too, so another seed may change the number alive. That already counts as a
    // difference, and it is why the index into c is checked before use in the loop.
    bool cDiffers = c->getParticleCount() != a->getParticleCount();
    float lo = 1e9f, hi = -1e9f;
    for (std::size_t i = 0; i < a->getParticles().size(); ++i) {
        const auto& p = a->getParticles()[i];
        const auto& q = b->getParticles()[i];
        EXPECT_EQ(p.pos, q.pos);
        EXPECT_EQ(p.size, q.size);
        if (i < c->getParticles().size() && !(c->getParticles()[i].pos == p.pos)) cDiffers = true;
        EXPECT_GE(p.color.r, 0);
        EXPECT_LE(p.color.r, 1);
        EXPECT_GE(p.color.g, 0.25f - 1e-3f);
        EXPECT_LE(p.color.g, 0.75f + 1e-3f);
        EXPECT_LE(std::abs(p.pos.x), 40);
        lo = std::min(lo, p.pos.x);
        hi = std::max(hi, p.pos.x);
    }
    EXPECT_TRUE(cDiffers) << "another seed gives other particles";
    EXPECT_GT(hi - lo, 20) << "the variance actually spreads them";
}

TEST_F(Particles, DrawsOneBatchOfQuads) {
    Image* img = Image::create(4, 4);
    Texture2D* tex = Texture2D::createWithImage(img);
    ParticleDescription d = stillDescription();
    d.maxParticles = 3;
    d.emissionRate = 60;
    d.startSize = 20;
    d.startColor = d.endColor = {1, 0.5f, 0, 1};
    d.blend = BlendMode::Additive;
    // Made directly, not through add, because add has no way to pass a texture.
    ParticleSystem* ps = ParticleSystem::createWithDescription(d, tex);
    scene->addChild(ps);
    ps->setPosition(50, 60);
    // Five frames at one birth a frame fill the pool of three. Each quad has four vertices and six
    // indices, which gives the 12 and 18 below.
    frames(5);
    RecordingRenderer r;
    Director::getInstance()->render(&r);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& call = r.calls[0];
    EXPECT_EQ(call.tex, tex);
    EXPECT_EQ(call.blend, BlendMode::Additive);
    ASSERT_EQ(call.vertices.size(), 12u);
    ASSERT_EQ(call.indices.size(), 18u);
    // Indices must refer to this batch's own vertices; one outside 0..11 would read past them.
    for (int idx : call.indices) {
        EXPECT_GE(idx, 0);
        EXPECT_LT(idx, 12);
    }
    // Bottom-left, bottom-right, top-left, top-right around the emitter.
    const auto& v = call.vertices;
    // A 20 px quad centred on (50, 60) spans 40 to 60 across and 50 to 70 up.
    EXPECT_NEAR(v[0].x, 40, 1e-3);
    EXPECT_NEAR(v[0].y, 50, 1e-3);
    EXPECT_NEAR(v[3].x, 60, 1e-3);
    EXPECT_NEAR(v[3].y, 70, 1e-3);
    EXPECT_EQ(v[0].u, 0);
    EXPECT_EQ(v[0].v, 1) << "v = 1 is the bottom row of the picture";
    EXPECT_EQ(v[3].v, 0);
    // A half channel is 127.5 out of 255 and is rounded up to 128.
    EXPECT_EQ(v[0].color, Color4B(255, 128, 0, 255));
}

TEST_F(Particles, DrawFollowsSpinScaleAndOpacity) {
    ParticleDescription d = stillDescription();
    d.maxParticles = 1;
    d.emissionRate = 60;
    d.startSize = 10;
    // Equal start and finish spin hold the angle still, so the corners do not depend on the
    // particle's age.
    d.startSpin = d.endSpin = 90;  // a quarter turn clockwise
    ParticleSystem* ps = add(d);
    ps->setPosition(100, 100);
    // The node's scale applies to the size of the quad: 10 px doubled gives corners 10 px either
    // side of the centre.
    ps->setScale(2);
    ps->setOpacity(128);
    frames(1);
    RecordingRenderer r;
    Director::getInstance()->render(&r);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& v = r.calls[0].vertices;
    ASSERT_EQ(v.size(), 4u);
    // Turned clockwise, the bottom-left corner goes to the top-left.
    EXPECT_NEAR(v[0].x, 90, 1e-3);
    EXPECT_NEAR(v[0].y, 110, 1e-3);
    EXPECT_NEAR(v[3].x, 110, 1e-3);
    EXPECT_NEAR(v[3].y, 90, 1e-3);
    // The node's opacity multiplies into the particle's own alpha, which is full here.
    EXPECT_EQ(v[0].color.a, 128);
    // A system without a texture is still drawn, with a null texture handed to the renderer.
    EXPECT_EQ(r.calls[0].tex, nullptr);
}

TEST_F(Particles, NothingToDrawWhenEmptyOrHidden) {
    // No frame has run yet, so there are no particles, and the renderer must get no call at all,
    // not an empty batch.
    ParticleSystem* ps = add(stillDescription());
    RecordingRenderer r;
    Director::getInstance()->render(&r);
    EXPECT_TRUE(r.calls.empty());
    // About five particles exist after this, so in the second check only the hidden flag can keep
    // the picture empty.
    frames(10);
    ps->setVisible(false);
    Director::getInstance()->render(&r);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(Particles, PausedSystemHoldsStill) {
    ParticleSystem* ps = add(stillDescription());
    frames(10);
    int n = ps->getParticleCount();
    ps->pause();
    // Half a second unpaused would have added 15 births; a paused system must neither emit nor
    // age.
    frames(30);
    EXPECT_EQ(ps->getParticleCount(), n);
    ps->resume();
    frames(10);
    EXPECT_GT(ps->getParticleCount(), n);
}

}  // namespace
