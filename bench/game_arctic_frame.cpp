// One whole frame of the arctic hall as the player sees it: the game's logic
// plus drawing the full scene (background, animals, tray, HUD) off screen at
// 1024x768. Run under `taskset -c 0,1` for a 2-core machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/AppDelegate.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

static void BM_ArcticHallFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_InitSubSystem(SDL_INIT_VIDEO);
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
    }
    // The GPU copy is read back once so the work cannot be skipped.
    benchmark::DoNotOptimize(renderer->readFrame());
}
BENCHMARK(BM_ArcticHallFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
