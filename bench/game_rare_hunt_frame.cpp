// One whole frame of the chameleon's hunt while its meadow and bug groups
// scroll: the game's logic (the scroll, the colour check every half second,
// thirty-six flapping bugs) plus drawing the full scene off screen at
// 1024x768. Run under `taskset -c 0,1` for a 2-core machine.
#include <string>
#include <vector>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/zhenxi/ZhenXiBianSeLongView.h"
#include "halls/zhenxi/ZhenXiGuanView.h"
#include "views/DuiHuaView.h"

using namespace engine;

namespace {
// The hunt, its greeting waved away, a game just started.
ZhenXiBianSeLongView* startHunt() {
    auto* hall = dynamic_cast<ZhenXiGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) return nullptr;
    hall->changeStep(ZHENXI_STEP_CHAMELEON);
    benchgame::frames(150);
    ZhenXiBianSeLongView* hunt = nullptr;
    for (Node* c : hall->getChildren())
        if ((hunt = dynamic_cast<ZhenXiBianSeLongView*>(c))) break;
    if (!hunt) return nullptr;
    for (Node* c : std::vector<Node*>(hunt->getChildren().begin(), hunt->getChildren().end()))
        if (dynamic_cast<DuiHuaView*>(c)) c->removeFromParent();
    hunt->changeStep(BIANSELONG_STEP_PLAY);
    benchgame::frames(60);  // the first groups are on screen
    return hunt;
}
}  // namespace

static void BM_RareHuntFrame(benchmark::State& state) {
    SdlRenderer* renderer = benchgame::launch().renderer.get();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHENXI, false);
    benchgame::frames(120);  // the hall settles
    ZhenXiBianSeLongView* hunt = startHunt();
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
        benchgame::playAndDrawFrame();
    }
    Image* last = renderer->readFrame();
    benchmark::DoNotOptimize(last);
    benchgame::addFrameCounters(state);
    state.counters["triangles"] = renderer->getFrameStats().triangles;
    state.counters["games"] = games;
    state.SetLabel(renderer->drawsStraightToWindow() ? "straight to the window" : "through the frame texture");
    benchgame::saveShot(last, "game_rare_hunt_frame.png");
}
// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_RareHuntFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
