#pragma once
// The whole game for a frame benchmark: launched once for the run on an
// off-screen window, played in game time, each frame drawn in full.
#include <SDL2/SDL.h>
#include <sys/resource.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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

// The frame size of the run: MENAGERIE_BENCH_FRAME=WxH, else 1024x768.
inline bool benchFrame(int& w, int& h) {
    w = 1024, h = 768;
    const char* f = std::getenv("MENAGERIE_BENCH_FRAME");
    if (!f) return true;
    if (std::sscanf(f, "%dx%d", &w, &h) == 2 && w > 0 && h > 0) return true;
    std::fprintf(stderr, "MENAGERIE_BENCH_FRAME wants WxH, not %s\n", f);
    return false;
}

// The frame size the frame benchmarks draw at.
struct FrameSize {
    int w = 1024, h = 768;
    bool ok = true;  // false when MENAGERIE_BENCH_FRAME is malformed
    std::string label() const { return std::to_string(w) + "x" + std::to_string(h); }
};
inline FrameSize& frameSize() {
    static FrameSize size = [] {
        FrameSize s;
        s.ok = benchFrame(s.w, s.h);
        return s;
    }();
    return size;
}

// The first call launches the game at that frame size (0: the run's) with
// the picture set for it; later calls return it.
inline Game& launch(int w = 0, int h = 0) {
    static Game game = [w, h]() mutable {
        if (w <= 0 || h <= 0) w = frameSize().w, h = frameSize().h;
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
        engine::TextureCache::getInstance().setPictureScale(
            engine::TextureCache::pictureScaleForFrame(static_cast<float>(w), static_cast<float>(h)));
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
    g.renderer->waitForFrame();
}

// What the renderer did in the last frame.
inline void addFrameCounters(benchmark::State& state) {
    const auto& stats = launch().renderer->getFrameStats();
    state.counters["batches"] = stats.batches;
    state.counters["unblended"] = stats.unblended;
    state.counters["exact"] = stats.exact;
    state.counters["trimmed"] = stats.trimmed;
    state.counters["boxes"] = stats.damageBoxes;
    state.counters["redrawn"] = stats.redrawn;
    state.counters["kept"] = stats.kept;
    state.counters["keptRedrawn"] = stats.keptRedrawn;
    state.counters["cut"] = stats.cut;
    state.counters["late"] = stats.late;
}

// Frames drawn only where they changed (1) or in full (0), for the rest of
// the benchmark.
inline void drawOnlyChanges(benchmark::State& state, bool on) {
    launch().renderer->setDamageTracking(on);
    state.SetLabel(std::string(on ? "only changes" : "in full") + ", " +
                   (launch().renderer->drawsStraightToWindow() ? "window" : "frame texture"));
}

// CPU time of every thread of the process (the driver's rasteriser threads
// too), in ms: what a frame cost the machine, which other jobs on the same
// cores stretch far less than the time on the clock.
inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The fill floor: one opaque picture the size of the frame, one texel to a
// pixel, drawn in full every frame on the same path and waited for the same
// way as the game's frames. The cheapest a whole redraw can be.
inline void BM_FillFloor(benchmark::State& state) {
    Game& g = launch();
    const engine::Size frame = g.renderer->getFrameSize();
    const int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    engine::Image* img = engine::Image::create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img->setPixel(x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255});
    engine::RefPtr<engine::Sprite> picture = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(img));
    picture->setPosition(frame.width / 2, frame.height / 2);
    g.renderer->setDamageTracking(false);
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        g.renderer->beginFrame({0, 0, 0, 255});
        picture->visit(g.renderer.get(), engine::AffineTransform::identity(), 255, engine::Color3B::WHITE);
        g.renderer->endFrame();
        g.renderer->waitForFrame();
    }
    addFrameCounters(state);
    state.counters["cpuAll"] = (processCpuMs() - cpuBefore) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h) +
                   (g.renderer->drawsStraightToWindow() ? ", window" : ", frame texture"));
    g.renderer->setDamageTracking(true);
}

// Prints, after the usual table, each frame's median (or mean) over the fill
// floor's of the same run.
class FloorRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.aggregate_name == "median";
            if (!median && r.run_type == Run::RT_Aggregate) continue;
            const std::string name = r.run_name.str();
            auto it = _times.find(name);
            if (median || it == _times.end() || !it->second.second) _times[name] = {r.GetAdjustedRealTime(), median};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double floor = 0;
        for (const auto& [name, t] : _times)
            if (name.rfind("BM_FillFloor", 0) == 0) floor = t.first;
        if (floor <= 0) return;
        std::printf("\nratio to the fill floor (%.3f ms):\n", floor);
        for (const auto& [name, t] : _times) std::printf("  %-60s %6.2f\n", name.c_str(), t.first / floor);
    }

private:
    std::map<std::string, std::pair<double, bool>> _times;  // time, whether a median
};

// main() of a frame benchmark: the fill floor beside the registered frames.
inline int runWithFloor(int argc, char** argv) {
    if (!frameSize().ok) return 2;
    benchmark::RegisterBenchmark("BM_FillFloor", BM_FillFloor)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    FloorRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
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
    if (!frameSize().ok) return 2;
    add();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchgame
