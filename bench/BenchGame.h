#pragma once
// The whole game for a frame benchmark: launched once for the run on an
// off-screen window, played in game time, each frame drawn in full.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"

namespace benchgame {

struct Game {
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::shared_ptr<engine::VirtualClock> clock;
};

// The frame size the frame benchmarks draw at: 1024x768 unless
// MENAGERIE_BENCH_FRAME says otherwise.
struct FrameSize {
    int w = 1024, h = 768;
    std::string label() const { return std::to_string(w) + "x" + std::to_string(h); }
};
inline FrameSize& frameSize() {
    static FrameSize size;
    return size;
}

// The first call launches the game at that frame size; later calls return it.
inline Game& launch(int w = 1024, int h = 768) {
    static Game game = [w, h] {
        Game g;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        engine::SdlRenderer::prepareWindowPixels();
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL);
        g.renderer = engine::SdlRenderer::create(window, w, h);
        g.clock = std::make_shared<engine::VirtualClock>();
        engine::Director* d = engine::Director::getInstance();
        d->setRenderer(g.renderer.get());
        d->setWinSize({static_cast<float>(w), static_cast<float>(h)});
        d->setClock(g.clock);
        engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudio>());
        engine::FileUtils::getInstance().setAssetRoot(MENAGERIE_BUILD_ASSETS);
        engine::KeyValueStore::getInstance().setDirectory("/tmp/menagerie-bench-store");
        AppDelegate().applicationDidFinishLaunching();
        return g;
    }();
    return game;
}

inline void frames(int n) {
    Game& g = launch();
    for (int i = 0; i < n; ++i) {
        g.clock->advance(1.0 / 60);
        engine::Director::getInstance()->tick(1.0 / 60);
    }
}
inline void run(double seconds) { frames(static_cast<int>(seconds * 60)); }

inline void tap(const engine::Vec2& p) {
    engine::EventDispatcher* e = engine::Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, p);
    frames(1);
    e->touchEnded(0, p);
    frames(1);
}

inline engine::Vec2 centreOf(engine::Node* n) {
    engine::Rect r =
        n->getNodeToWorldTransform().apply(engine::Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
    return {r.getMidX(), r.getMidY()};
}

// One frame of logic and drawing. A real window shows the frame, so it must
// be drawn in full: wait for its last pixel, as a present to the screen would.
inline void playAndDrawFrame() {
    Game& g = launch();
    frames(1);
    g.renderer->beginFrame({0, 0, 0, 255});
    engine::Director::getInstance()->render(g.renderer.get());
    g.renderer->endFrame();
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(g.renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

// What the renderer did in the last frame.
inline void addFrameCounters(benchmark::State& state) {
    const auto& stats = launch().renderer->getFrameStats();
    state.counters["batches"] = stats.batches;
    state.counters["unblended"] = stats.unblended;
    state.counters["exact"] = stats.exact;
    state.counters["trimmed"] = stats.trimmed;
}

// The first child of a node of that class, or null.
template <class V>
V* childOf(engine::Node* parent) {
    for (engine::Node* c : parent->getChildren())
        if (auto* v = dynamic_cast<V*>(c)) return v;
    return nullptr;
}

// The game launched at the benchmark's frame size and switched straight into
// a hall, settled there. Null when the scene is not that hall.
template <class Hall>
Hall* enterHall(CURRENTSCENE scene) {
    launch(frameSize().w, frameSize().h);
    run(3.5);
    ScreenManager::getInstance()->changeScene(scene, false);
    auto* hall = dynamic_cast<Hall*>(MainLayer::getInstance()->getUINode());
    if (hall) run(0.5);
    return hall;
}

// Writes the last frame where MENAGERIE_BENCH_SHOTS points, for looking at by eye.
inline void saveShot(engine::Image* last, const std::string& file) {
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/" + file);
}

// A frame benchmark as they all run: in milliseconds by the wall clock (most
// of a frame is drawn on llvmpipe's threads), for three seconds at least.
inline auto* addFrameBenchmark(const char* name, void (*fn)(benchmark::State&)) {
    return benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
}

// After the timed frames: the last one's batches, the frame size as the
// label, the frame itself as a shot.
inline void endFrames(benchmark::State& state, const std::string& shotFile) {
    engine::SdlRenderer* renderer = launch().renderer.get();
    engine::Image* last = renderer->readFrame();
    state.counters["batches"] = renderer->getFrameStats().batches;
    state.SetLabel(frameSize().label());
    saveShot(last, shotFile);
}

// A frame benchmark's main: reads the frame size, lets `add` register the
// benchmarks, runs them. A malformed size is an error, not a silent 1024x768.
inline int frameMain(int argc, char** argv, const std::function<void()>& add) {
    FrameSize& size = frameSize();
    if (const char* f = std::getenv("MENAGERIE_BENCH_FRAME"); f && std::sscanf(f, "%dx%d", &size.w, &size.h) != 2) {
        std::fprintf(stderr, "MENAGERIE_BENCH_FRAME wants WxH, not %s\n", f);
        return 2;
    }
    add();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchgame
