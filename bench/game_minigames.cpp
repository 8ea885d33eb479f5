// The coin games: one Box2D step of the bottle game in flight, and one whole
// frame of each game as the player sees it (logic plus drawing off screen at
// 1024x768). Run under `taskset -c 0,1` for a 2-core machine.
#include <string>

#include "BenchGame.h"
#include "app/MiniGameLayer.h"
#include "app/ScreenManager.h"
#include "minigames/dishu/DaDiShuView.h"
#include "minigames/jieshuiguo/JieShuiGuoView.h"
#include "minigames/rongpingzi/PingZiView.h"
#include "minigames/rongpingzi/RongPingZiData.h"
#include "minigames/rongpingzi/RongPingZiView.h"

using namespace engine;

namespace {

void launched() {
    static const bool onTheMap = [] {
        benchgame::launch();
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        return true;
    }();
    (void)onTheMap;
}

template <class View>
void frame(benchmark::State& state, const char* shotName) {
    launched();
    MiniGameLayer* layer = MiniGameLayer::getInstance();
    layer->removeAllChildren();
    srand48(22);
    layer->addMiniGame(View::create());
    benchgame::frames(300);  // moles up, fruit falling, the bottle standing
    for (auto _ : state) {
        benchgame::playAndDrawFrame();
    }
    state.counters["batches"] = benchgame::launch().renderer->getFrameStats().batches;
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        if (Image* last = benchgame::launch().renderer->readFrame()) last->saveToFile(std::string(dir) + "/" + shotName + ".png");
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
    launched();
    MiniGameLayer* layer = MiniGameLayer::getInstance();
    layer->removeAllChildren();
    srand48(22);
    auto* game = RongPingZiView::create();
    layer->addMiniGame(game);
    benchgame::frames(60);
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
