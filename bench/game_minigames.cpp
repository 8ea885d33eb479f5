// The coin games: one Box2D step of the bottle game in flight, and one whole
// frame of each game as the player sees it (logic plus drawing off screen at
// 1024x768). Run under `taskset -c 0,1` for a 2-core machine.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppDelegate.h"
#include "app/MiniGameLayer.h"
#include "app/ScreenManager.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/RongPingZiData.h"
#include "minigames/rongpingzi/RongPingZiView.h"

using namespace engine;

namespace {

struct Game {
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
};

Game& launched() {
    static Game g = [] {
        Game game;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SdlRenderer::prepareWindowPixels();
        game.window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
        game.renderer = SdlRenderer::create(game.window, 1024, 768);
        Director* d = Director::getInstance();
        d->setRenderer(game.renderer.get());
        d->setWinSize({1024, 768});
        d->setClock(game.clock);
        AudioEngine::setInstance(std::make_unique<RecordingAudio>());
        FileUtils::getInstance().setAssetRoot(MENAGERIE_BUILD_ASSETS);
        KeyValueStore::getInstance().setDirectory("/tmp/menagerie-bench-store");
        AppDelegate().applicationDidFinishLaunching();
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        return game;
    }();
    return g;
}

void tick(Game& g, int frames) {
    for (int i = 0; i < frames; ++i) {
        g.clock->advance(1.0 / 60);
        Director::getInstance()->tick(1.0 / 60);
    }
}

template <class View>
void frame(benchmark::State& state, const char* shotName) {
    Game& g = launched();
    MiniGameLayer* layer = MiniGameLayer::getInstance();
    layer->removeAllChildren();
    srand48(22);
    layer->addMiniGame(View::create());
    tick(g, 300);  // moles up, fruit falling, the bottle standing
    for (auto _ : state) {
        g.clock->advance(1.0 / 60);
        Director::getInstance()->tick(1.0 / 60);
        g.renderer->beginFrame({0, 0, 0, 255});
        Director::getInstance()->render(g.renderer.get());
        g.renderer->endFrame();
        // A real window shows the frame, so wait for its last pixel.
        uint32_t px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(g.renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
    state.counters["batches"] = g.renderer->getFrameStats().batches;
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        if (Image* last = g.renderer->readFrame()) last->saveToFile(std::string(dir) + "/" + shotName + ".png");
    layer->removeMiniGame(nullptr);
    layer->removeAllChildren();
}

}  // namespace

static void BM_WhackAMoleFrame(benchmark::State& state) { frame<DaDiShuView>(state, "game_dadishu_frame"); }
static void BM_FruitCatchFrame(benchmark::State& state) { frame<JieShuiGuoView>(state, "game_jieshuiguo_frame"); }
static void BM_BottleGameFrame(benchmark::State& state) { frame<RongPingZiView>(state, "game_rongpingzi_frame"); }

// One world step of 1/30 s (two frames at 60 a second, the 0.02 s schedule)
// with the bottle in the air, and the views following their bodies.
static void BM_BottlePhysicsStep(benchmark::State& state) {
    Game& g = launched();
    MiniGameLayer* layer = MiniGameLayer::getInstance();
    layer->removeAllChildren();
    srand48(22);
    auto* game = RongPingZiView::create();
    layer->addMiniGame(game);
    tick(g, 60);
    RongPingZiData* data = RongPingZiData::getInstance();
    b2Body* bottle = game->getPingZiBody();
    const b2Vec2 home = bottle->GetPosition();
    int steps = 0;
    for (auto _ : state) {
        if (steps++ % 18 == 0) {  // a fresh throw, up and across, over before it comes down
            state.PauseTiming();
            data->setIsStart(true);
            data->setIsFall(false);
            data->setIsEnd(false);
            bottle->SetTransform(home + b2Vec2(0, 0.1f), 0);  // clear of its plank
            game->getPingZi()->setPosition(home.x * RongPingZiView::kPtm, (home.y + 0.1f) * RongPingZiView::kPtm);
            bottle->SetAwake(true);
            bottle->SetLinearVelocity(b2Vec2(2, 21));
            bottle->SetAngularVelocity(3.14159f);
            state.ResumeTiming();
        }
        game->update(1.0f / 30);
        benchmark::DoNotOptimize(bottle->GetPosition());
    }
    state.counters["bodies"] = game->getWorld()->GetBodyCount();
    state.counters["ended"] = data->getIsEnd();
    layer->removeMiniGame(nullptr);
    layer->removeAllChildren();
}

// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_WhackAMoleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_FruitCatchFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BottleGameFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BottlePhysicsStep)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
