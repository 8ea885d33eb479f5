// One whole frame of the eagle's game while it plays: the flapping eagle
// steered by a finger circling high up (clear of every bird and vulture, so
// the try never ends), the birds every 3 s and the vultures the game sends,
// plus drawing the full scene off screen at 1024x768. "Busiest" also sends
// a vulture every second, so the red edge over the whole window and the "!"
// always flash and about six vultures are in the sky. Run under
// `taskset -c 0,1` for a 2-core machine.
#include <cmath>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/feiqin/FeiQinGuanView.h"
#include "halls/feiqin/FeiQinStep.h"
#include "halls/feiqin/FeiQinYingView.h"
#include "views/HallLayout.h"
#include "views/DuiHuaView.h"

using namespace engine;

namespace {
FeiQinYingView* game = nullptr;

// The game opened over the hall, the keeper waved away, a try running.
FeiQinYingView* startGame() {
    if (game) return game;
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_FEIQIN, false);
    benchgame::frames(120);  // the hall settles
    auto* hall = dynamic_cast<FeiQinGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) return nullptr;
    hall->changeStep(FEIQIN_STEP_EAGLE);
    benchgame::frames(150);
    for (Node* c : hall->getChildren())
        if ((game = dynamic_cast<FeiQinYingView*>(c))) break;
    if (!game) return nullptr;
    for (Node* c : std::vector<Node*>(game->getChildren().begin(), game->getChildren().end()))
        if (dynamic_cast<DuiHuaView*>(c)) c->removeFromParent();
    game->changeStep(FeiQinYingView::STEP_PLAY);
    Director::getInstance()->getEventDispatcher()->touchBegan(0, {300, 720});
    benchgame::frames(360);  // birds and vultures on their way
    return game;
}

void eagleFrame(benchmark::State& state, bool busiest) {
    SdlRenderer* renderer = benchgame::launch().renderer.get();
    FeiQinYingView* g = startGame();
    if (!g) {
        state.SkipWithError("no eagle game");
        return;
    }
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    int frame = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(frame % 120) * 0.0523599f;  // a turn every 2 s
        e->touchMoved(0, {300 + 40 * std::cos(a), 720 + 20 * std::sin(a)});
        if (busiest && frame % 60 == 0) g->addDiao();
        ++frame;
        benchgame::playAndDrawFrame();
    }
    Image* last = renderer->readFrame();
    benchmark::DoNotOptimize(last);
    benchgame::addFrameCounters(state);
    state.counters["triangles"] = renderer->getFrameStats().triangles;
    state.counters["in_sky"] = static_cast<double>(childAt(g->getUINode(), "niao")->getChildren().size());
    state.counters["playing"] = g->getStep() == FeiQinYingView::STEP_PLAY;
    state.SetLabel(renderer->drawsStraightToWindow() ? "straight to the window" : "through the frame texture");
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/game_eagle_frame" + (busiest ? "_busiest" : "") + ".png");
}
}  // namespace

static void BM_EagleFrame(benchmark::State& state) { eagleFrame(state, false); }
static void BM_EagleFrameBusiest(benchmark::State& state) { eagleFrame(state, true); }
// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_EagleFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_EagleFrameBusiest)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
