// The busiest frames of scenes where most of the screen stays still, each
// drawn in full, only where it changed, and so over a kept copy of the still
// bottom of the frame, side by side with the fill floor
// (one opaque full-frame picture) of the same run: the map with its pond and
// flag, the arctic hall at rest under the keeper's greeting, a food dragged
// across it with its trail, and the success panel with the step-end shower;
// and a moment when the whole screen moves: the map zooming into a hall.
// The frame is 1024x768 unless MENAGERIE_BENCH_FRAME says otherwise. Run the
// Release build under `taskset -c 0,1` with --benchmark_repetitions=5 and
// --benchmark_enable_random_interleaving=true (the floor itself moves with
// the machine's load); the last lines give each median over the floor's.
#include <algorithm>
#include <cmath>
#include <string>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/MapView.h"
#include "app/ScreenManager.h"
#include "halls/beiji/BeiJiGuanView.h"
#include "views/DuiHuaView.h"
#include "views/StepEndView.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::run;
using benchgame::tap;

namespace {

BeiJiGuanView* arcticHall(benchmark::State& state) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
    auto* hall = dynamic_cast<BeiJiGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) state.SkipWithError("no arctic hall");
    return hall;
}

// changes:0 draws every frame in full, changes:1 only where it changed,
// changes:2 so too over a kept copy of the still bottom of the frame.
void frames(benchmark::State& state, const char* shot, const std::function<void(int)>& beforeFrame = {}) {
    benchgame::drawOnlyChanges(state, state.range(0) != 0);
    benchgame::launch().renderer->setKeepingBottom(state.range(0) == 2);
    if (state.range(0) == 2) state.SetLabel("only changes, over the kept bottom");
    int f = 0;
    double work = 0;
    const double cpuBefore = benchgame::processCpuMs();
    for (auto _ : state) {
        if (beforeFrame) beforeFrame(f);
        ++f;
        benchgame::playAndDrawFrame();
        work += benchgame::launch().renderer->getFrameStats().work;
    }
    benchgame::addFrameCounters(state);
    state.counters["cpuAll"] = (benchgame::processCpuMs() - cpuBefore) / std::max(f, 1);
    // What the frames drew on average, as the load cannot change it.
    if (state.range(0) != 0) state.counters["work"] = work / std::max(f, 1);
    benchgame::launch().renderer->setKeepingBottom(true);
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        if (Image* last = benchgame::launch().renderer->readFrame())
            last->saveToFile(std::string(dir) + "/" + shot + "_" + std::to_string(state.range(0)) + ".png");
}

void BM_MapAtRest(benchmark::State& state) {
    benchgame::launch();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    run(3.0);
    frames(state, "map");
}

void BM_ArcticGreeting(benchmark::State& state) {
    benchgame::launch();
    if (!arcticHall(state)) return;
    benchgame::frames(180);  // the keeper is in, the bubble fully grown
    frames(state, "greeting");
}

void BM_ArcticDrag(benchmark::State& state) {
    benchgame::launch();
    BeiJiGuanView* hall = arcticHall(state);
    if (!hall) return;
    run(1.5);
    Node* bubble = nullptr;
    for (Node* c : hall->getChildren())
        if (auto* hello = dynamic_cast<BeiJiDuiHuaView*>(c)) bubble = hello->getUINode()->getChildByTag(1);
    if (!bubble) {
        state.SkipWithError("no greeting");
        return;
    }
    run(1.0);
    tap(centreOf(bubble));
    run(5.5);
    Node* piece = nullptr;
    for (Node* group : hall->getUINode()->getChildByName("shiwu")->getChildren())
        for (Node* p : group->getChildren())
            if (!piece && p->getOpacity() == 255) piece = p;
    if (!piece) {
        state.SkipWithError("no food on the tray");
        return;
    }
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    const Vec2 from = centreOf(piece);
    e->touchBegan(0, from);
    run(0.5);
    // Round and round above the tray, one move a frame, never on an animal.
    frames(state, "drag", [e](int f) {
        const float a = static_cast<float>(f) * 0.08f;
        e->touchMoved(0, Vec2(512 + 180 * std::cos(a), 300 + 60 * std::sin(a)));
    });
    e->touchEnded(0, from);
    run(0.5);
}

void BM_SuccessPanel(benchmark::State& state) {
    benchgame::launch();
    BeiJiGuanView* hall = arcticHall(state);
    if (!hall) return;
    run(2.0);
    hall->addChild(SuccessDuiHuaView::create());
    // The stars burst again every second and a half, so that every frame
    // timed has the shower going.
    Node* stars = nullptr;
    auto burst = [&] {
        if (stars) stars->removeFromParent();
        stars = StepEndView::create();
        hall->addChild(stars);
    };
    burst();
    run(1.0);
    frames(state, "success", [&](int f) {
        if (f % 90 == 89) burst();
    });
}

// A whole-screen moment: from a tap on the arctic building, the map's zoom,
// the switch and the loading cover tiling away, frame after frame; then
// back to the map, untimed, and again.
void BM_MapZoomIntoTheHall(benchmark::State& state) {
    benchgame::launch();
    constexpr int kFramesFromTap = 150;
    auto tapTheBuilding = [&state] {
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        run(2.0);
        auto* map = dynamic_cast<MapView*>(MainLayer::getInstance()->getUINode());
        Node* house = nullptr;
        if (map)
            for (Node* c : map->getUINode()->getChildren())
                if (c->getName() == "level" && c->getTag() == 5) house = c;
        if (!house) {
            state.SkipWithError("no arctic building on the map");
            return false;
        }
        tap(centreOf(house));
        return true;
    };
    if (!tapTheBuilding()) return;
    benchgame::playAndDrawFrame();
    frames(state, "zoom", [&](int f) {
        if (f % kFramesFromTap != kFramesFromTap - 1) return;
        state.PauseTiming();
        tapTheBuilding();
        benchgame::playAndDrawFrame();
        state.ResumeTiming();
    });
}

void add(const char* name, void (*fn)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, fn)
        ->ArgName("changes")
        ->Arg(0)
        ->Arg(1)
        ->Arg(2)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    add("BM_MapAtRest", BM_MapAtRest);
    add("BM_ArcticGreeting", BM_ArcticGreeting);
    add("BM_ArcticDrag", BM_ArcticDrag);
    add("BM_SuccessPanel", BM_SuccessPanel);
    add("BM_MapZoomIntoTheHall", BM_MapZoomIntoTheHall);
    return benchgame::runWithFloor(argc, argv);
}
