// One whole frame of the arctic hall as the player sees it: the game's logic
// plus drawing the full scene (background, animals, tray, HUD) off screen at
// 1024x768. Run under `taskset -c 0,1` for a 2-core machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

static void BM_ArcticHallFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SdlRenderer::prepareWindowPixels();
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
    auto renderer = SdlRenderer::create(window, 1024, 768);
    Director* d = Director::getInstance();
    d->setRenderer(renderer.get());
    d->setWinSize({1024, 768});
    auto clock = std::make_shared<VirtualClock>();
    d->setClock(clock);
    AudioEngine::setInstance(std::make_unique<RecordingAudio>());
    FileUtils::getInstance().setAssetRoot(MENAGERIE_BUILD_ASSETS);
    KeyValueStore::getInstance().setDirectory("/tmp/menagerie-bench-store");
    AppDelegate().applicationDidFinishLaunching();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
    for (int i = 0; i < 120; ++i) d->tick(1.0 / 60);  // the hall settles
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
        renderer->beginFrame({0, 0, 0, 255});
        d->render(renderer.get());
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
    state.counters["triangles"] = renderer->getFrameStats().triangles;
    state.counters["unblended"] = renderer->getFrameStats().unblended;
    state.counters["exact"] = renderer->getFrameStats().exact;
    state.counters["trimmed"] = renderer->getFrameStats().trimmed;
    state.SetLabel(renderer->drawsStraightToWindow() ? "straight to the window" : "through the frame texture");
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/game_arctic_frame.png");
}
BENCHMARK(BM_ArcticHallFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
