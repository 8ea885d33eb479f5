// One whole frame of the chameleon's hunt while its meadow and bug groups
// scroll: the game's logic (the scroll, the colour check every half second,
// thirty-six flapping bugs) plus drawing the full scene off screen at
// 1024x768. Run under `taskset -c 0,1` for a 2-core machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"
#include "halls/zhenxi/ZhenXiBianSeLongView.h"
#include "halls/zhenxi/ZhenXiGuanView.h"
#include "views/DuiHuaView.h"

using namespace engine;

namespace {
void tick(Director* d, VirtualClock& clock, int frames) {
    for (int i = 0; i < frames; ++i) {
        clock.advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
}

// The hunt, its greeting waved away, a game just started.
ZhenXiBianSeLongView* startHunt(Director* d, VirtualClock& clock) {
    auto* hall = dynamic_cast<ZhenXiGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) return nullptr;
    hall->changeStep(ZHENXI_STEP_CHAMELEON);
    tick(d, clock, 150);
    ZhenXiBianSeLongView* hunt = nullptr;
    for (Node* c : hall->getChildren())
        if ((hunt = dynamic_cast<ZhenXiBianSeLongView*>(c))) break;
    if (!hunt) return nullptr;
    for (Node* c : std::vector<Node*>(hunt->getChildren().begin(), hunt->getChildren().end()))
        if (dynamic_cast<DuiHuaView*>(c)) c->removeFromParent();
    hunt->changeStep(BIANSELONG_STEP_PLAY);
    tick(d, clock, 60);  // the first groups are on screen
    return hunt;
}
}  // namespace

static void BM_RareHuntFrame(benchmark::State& state) {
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
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHENXI, false);
    tick(d, *clock, 120);  // the hall settles
    ZhenXiBianSeLongView* hunt = startHunt(d, *clock);
    if (!hunt) {
        state.SkipWithError("no hunt");
        return;
    }
    int games = 1;
    for (auto _ : state) {
        // 40 s of meadow is one game; the next starts where a player would.
        if (hunt->getStep() != BIANSELONG_STEP_PLAY) {
            state.PauseTiming();
            for (Node* c : std::vector<Node*>(hunt->getChildren().begin(), hunt->getChildren().end()))
                if (dynamic_cast<DuiHuaView*>(c)) c->removeFromParent();
            hunt->changeStep(BIANSELONG_STEP_PLAY);
            ++games;
            state.ResumeTiming();
        }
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
    state.counters["games"] = games;
    state.SetLabel(renderer->drawsStraightToWindow() ? "straight to the window" : "through the frame texture");
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/game_rare_hunt_frame.png");
}
// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_RareHuntFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
