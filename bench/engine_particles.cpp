// Cost of particles: one frame of simulation, and building one frame's batch
// of quads, for a screenful of effects holding the given number of particles.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"

using namespace engine;

namespace {

// Takes the batches and drops them: what is left is the particles' own work.
class NullRenderer : public Renderer {
public:
    Size getTargetSize() const override { return {1024, 768}; }
    void clear(const Color4B&) override {}
    void drawTriangles(Texture2D*, const Vertex* v, int vc, const int*, int ic, BlendMode) override {
        benchmark::DoNotOptimize(v);
        vertices += vc;
        indices += ic;
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void pushTarget(RenderTexture*) override {}
    void popTarget() override {}
    void flush() override {}
    long long vertices = 0, indices = 0;
};

// Ten effects sharing the particles, half gravity bursts and half swirls, all
// kept full: long lives and a pool that refills.
Scene* fullScene(int particles, std::shared_ptr<VirtualClock>& clock) {
    Director* d = Director::getInstance();
    d->reset();
    clock = std::make_shared<VirtualClock>();
    d->setClock(clock);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    for (int i = 0; i < 10; ++i) {
        ParticleDescription desc;
        desc.mode = i % 2 ? ParticleDescription::Mode::Radius : ParticleDescription::Mode::Gravity;
        desc.maxParticles = particles / 10;
        desc.life = 2;
        desc.lifeVar = 0.5f;
        desc.emissionRate = 1e6f;  // fill at once, refill as they die
        desc.angleVar = 180;
        desc.speed = 120;
        desc.gravityY = -200;
        desc.radialAccel = 10;
        desc.tangentialAccel = 20;
        desc.startRadius = 150;
        desc.rotatePerSecond = 90;
        desc.startSpinVar = 180;
        desc.endSpin = 360;
        desc.endSize = 4;
        ParticleSystem* ps = ParticleSystem::createWithDescription(desc);
        ps->setPositionType(i % 3 ? ParticleSystem::PositionType::Free : ParticleSystem::PositionType::Relative);
        ps->setPosition(100.0f + 80 * i, 384);
        scene->addChild(ps);
    }
    for (int i = 0; i < 5; ++i) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
    return scene;
}

void BM_ParticleFrame(benchmark::State& state) {
    std::shared_ptr<VirtualClock> clock;
    fullScene(static_cast<int>(state.range(0)), clock);
    Director* d = Director::getInstance();
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    d->reset();
}
BENCHMARK(BM_ParticleFrame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ParticleDraw(benchmark::State& state) {
    std::shared_ptr<VirtualClock> clock;
    fullScene(static_cast<int>(state.range(0)), clock);
    Director* d = Director::getInstance();
    NullRenderer r;
    for (auto _ : state) d->render(&r);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["quads_per_frame"] = static_cast<double>(r.vertices / 4) / static_cast<double>(state.iterations());
    d->reset();
}
BENCHMARK(BM_ParticleDraw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_StreakFrameAndDraw(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    auto clock = std::make_shared<VirtualClock>();
    d->setClock(clock);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    MotionStreak* s = MotionStreak::create(1, 1, 10, Color3B::WHITE, static_cast<Texture2D*>(nullptr));
    scene->addChild(s);
    NullRenderer r;
    float x = 0;
    for (auto _ : state) {
        // A finger dragging across the screen: a new point every frame, a
        // second's worth kept.
        x = x > 1000 ? 0 : x + 7;
        s->setPosition(x, 384 + (static_cast<int>(x) % 50));
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
        d->render(&r);
    }
    state.counters["points"] = static_cast<double>(s->getPointCount());
    d->reset();
}
BENCHMARK(BM_StreakFrameAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
