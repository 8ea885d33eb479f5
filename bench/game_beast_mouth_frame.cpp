// One whole frame of the tiger's mouth close-up as the player sees it: the
// beast hall under the dimming layer, the mouth with all its dirt, the
// dental tray, the HUD, drawn off screen at 1024x768 with the game's logic.
// Run under `taskset -c 0,1` for a 2-core machine.
#include <string>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/mengshou/MengShouGuanView.h"
#include "halls/mengshou/MengShouLaoHuZuiView.h"
#include "views/DuiHuaView.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::run;
using benchgame::tap;

static void BM_BeastMouthCloseUpFrame(benchmark::State& state) {
    SdlRenderer* renderer = benchgame::launch().renderer.get();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MENGSHOU, false);
    run(2.0);
    auto* hall = dynamic_cast<MengShouGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) {
        state.SkipWithError("no beast hall");
        return;
    }
    // The tiger, its keeper's line, and the close-up opens.
    tap(centreOf(childAt(hall->getUINode(), "laohu/shenti")));
    run(1.6);
    for (Node* c : hall->getChildren())
        if (auto* talk = dynamic_cast<MengShouDuiHuaView*>(c)) tap(centreOf(talk->getUINode()->getChildByTag(2)));
    run(3.5);
    if (hall->getStep() != MENGSHOU_STEP_KOUQI || !hall->getZuiView()) {
        state.SkipWithError("the mouth close-up did not open");
        return;
    }
    for (auto _ : state) benchgame::playAndDrawFrame();
    Image* last = renderer->readFrame();
    benchmark::DoNotOptimize(last);
    benchgame::addFrameCounters(state);
    state.counters["triangles"] = renderer->getFrameStats().triangles;
    state.SetLabel(renderer->drawsStraightToWindow() ? "straight to the window" : "through the frame texture");
    benchgame::saveShot(last, "game_beast_mouth_frame.png");
}
// Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
BENCHMARK(BM_BeastMouthCloseUpFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

BENCHMARK_MAIN();
