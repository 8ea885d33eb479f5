// One whole frame of the arctic hall as the player sees it, at its busiest:
// the keeper's greeting over the hall (the bubble with its pictures and
// words, the keeper, the breathing animals, the tray, the HUD), logic and
// drawing off screen. The frame is 1024x768 unless MENAGERIE_BENCH_FRAME
// says otherwise (e.g. 2048x1536); each picture set is timed side by side on
// that frame. Run under `taskset -c 0,1` for a 2-core machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

int g_w = 1024, g_h = 768;

// The game, launched once for the run at the frame size.
SdlRenderer* game() {
    static std::unique_ptr<SdlRenderer> renderer = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SdlRenderer::prepareWindowPixels();
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, g_w, g_h, SDL_WINDOW_OPENGL);
        auto r = SdlRenderer::create(window, g_w, g_h);
        Director* d = Director::getInstance();
        d->setRenderer(r.get());
        d->setWinSize({static_cast<float>(g_w), static_cast<float>(g_h)});
        d->setClock(std::make_shared<VirtualClock>());
        AudioEngine::setInstance(std::make_unique<RecordingAudio>());
        FileUtils::getInstance().setAssetRoot(MENAGERIE_BUILD_ASSETS);
        KeyValueStore::getInstance().setDirectory("/tmp/menagerie-bench-store");
        AppDelegate().applicationDidFinishLaunching();
        return r;
    }();
    return renderer.get();
}

void BM_ArcticHallFrame(benchmark::State& state) {
    SdlRenderer* renderer = game();
    Director* d = Director::getInstance();
    // The hall built anew from the picture set under test.
    TextureCache::getInstance().setPictureScale(static_cast<int>(state.range(0)));
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
    d->purgeCachedData();
    for (int i = 0; i < 180; ++i) d->tick(1.0 / 60);  // the keeper is in, the bubble fully grown
    for (auto _ : state) {
        d->tick(1.0 / 60);
        renderer->beginFrame({0, 0, 0, 255});
        d->render(renderer);
        renderer->endFrame();
        // A real window shows the frame, so it must be drawn in full: wait
        // for the last pixel, as a present to the screen would.
        uint32_t px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    Image* last = renderer->readFrame();
    benchmark::DoNotOptimize(last);
    state.counters["batches"] = renderer->getFrameStats().batches;
    state.counters["unblended"] = renderer->getFrameStats().unblended;
    state.counters["exact"] = renderer->getFrameStats().exact;
    state.counters["trimmed"] = renderer->getFrameStats().trimmed;
    // Pixels of every picture loaded so far (the run's other scenes included).
    state.counters["picture_MB"] = static_cast<double>(TextureCache::getInstance().pixelBytes()) / (1 << 20);
    state.SetLabel(std::to_string(g_w) + "x" + std::to_string(g_h) + (state.range(0) == 2 ? " 2x set" : " 1x set") +
                   (renderer->drawsStraightToWindow() ? ", straight to the window" : ", through the frame texture"));
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/game_arctic_frame_" + std::to_string(g_w) + "_" +
                         std::to_string(state.range(0)) + "x.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* f = std::getenv("MENAGERIE_BENCH_FRAME"); f && std::sscanf(f, "%dx%d", &g_w, &g_h) != 2) {
        std::fprintf(stderr, "MENAGERIE_BENCH_FRAME wants WxH, not %s\n", f);
        return 2;
    }
    // Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
    benchmark::RegisterBenchmark("BM_ArcticHallFrame/set", BM_ArcticHallFrame)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
