// One whole frame of the tiger's mouth close-up as the player sees it: the
// beast hall under the dimming layer, the mouth with all its dirt, the
// dental tray, the HUD, drawn off screen at 1024x768 with the game's logic.
// Run under `taskset -c 0,1` for a 2-core machine.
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
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "views/DuiHuaView.h"

using namespace engine;

namespace {
void run(Director* d, VirtualClock& clock, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        clock.advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
}
void tap(Director* d, VirtualClock& clock, const Vec2& p) {
    d->getEventDispatcher()->touchBegan(0, p);
    run(d, clock, 1.0 / 60);
    d->getEventDispatcher()->touchEnded(0, p);
    run(d, clock, 1.0 / 60);
}
Vec2 centreOf(Node* n) {
    Rect r = n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
    return {r.getMidX(), r.getMidY()};
}
}  // namespace

static void BM_BeastMouthCloseUpFrame(benchmark::State& state) {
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
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MENGSHOU, false);
    run(d, *clock, 2.0);
    auto* hall = dynamic_cast<MengShouGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) {
        state.SkipWithError("no beast hall");
        return;
    }
    // The tiger, its keeper's line, and the close-up opens.
    tap(d, *clock, centreOf(childAt(hall->getUINode(), "laohu/shenti")));
    run(d, *clock, 1.6);
    for (Node* c : hall->getChildren())
        if (auto* talk = dynamic_cast<MengShouDuiHuaView*>(c)) tap(d, *clock, centreOf(talk->getUINode()->getChildByTag(2)));
    run(d, *clock, 3.5);
    if (hall->getStep() != MENGSHOU_STEP_KOUQI || !hall->getZuiView()) {
        state.SkipWithError("the mouth close-up did not open");
        return;
    }
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
        renderer->beginFrame({0, 0, 0, 255});
        d->render(renderer.get());
        renderer->endFrame();
        // A real window shows the frame, so it must be drawn in full.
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
        last->saveToFile(std::string(dir) + "/game_beast_mouth_frame.png");
}
// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_BeastMouthCloseUpFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
