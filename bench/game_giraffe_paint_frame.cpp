// One whole frame of the giraffe being painted: the brush held over its
// spots and moved one step a frame, copying a pattern into the spot picture,
// beside the same frame with the brush held still. Logic, touch handling and
// drawing off screen at 1024x768 (or MENAGERIE_BENCH_FRAME). Run under
// `taskset -c 0,1` for a 2-core machine.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiLuToolView.h"
#include "state/DataManager.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::run;
using benchgame::tap;

namespace {

int g_w = 1024, g_h = 768;

struct Brush {
    CaoShiGuanView* hall = nullptr;
    Rect spots;    // the spot picture on screen
    Vec2 offset;   // from the brush's tip to the finger
};

// The giraffe chosen by a tap, greeted, brought to its painting step and the
// brush lifted; the same launched game for both benchmarks.
Brush& brushInHand(benchmark::State& state) {
    static Brush b;
    if (b.hall) return b;
    benchgame::launch(g_w, g_h);
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    run(3.5);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
    auto* hall = dynamic_cast<CaoShiGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) {
        state.SkipWithError("no herbivore hall");
        return b;
    }
    run(0.5);
    tap(centreOf(hall->node("lu/shenti")));
    run(2.0);
    tap({512, 384});
    tap({660, 500});  // the keeper's bubble
    run(1.0);
    // The medicine, ointment and coat are played by the tests; here the
    // hall goes straight to its painting step.
    hall->changeStep(CAOSHI_STEP_LU_PAINT);
    run(1.0);
    CaoShiLuToolView* tray = hall->getLuTool();
    e->touchBegan(0, centreOf(tray->tool("huabi")));
    run(0.6);
    Sprite* ghost = tray->getDropingView();
    if (!ghost) {
        state.SkipWithError("the brush is not in hand");
        return b;
    }
    DataManager::getInstance()->setLuHuaBi(3);
    Node* s = hall->node("lu/bandian");
    b.spots = s->getNodeToWorldTransform().apply(Rect(0, 0, s->getContentSize().width, s->getContentSize().height));
    const Vec2 tip = CaoShiLuToolView::kBrushTip;
    b.offset = Vec2(tip.x * ghost->getContentSize().width * ghost->getScaleX(),
                    -tip.y * ghost->getContentSize().height * ghost->getScaleY());
    b.hall = hall;
    return b;
}

// The tip winds over the spot picture, about 24 points a frame.
Vec2 tipAt(const Rect& r, int frame) {
    const float t = static_cast<float>(frame) * 0.06f;
    return {r.getMidX() + r.size.width * 0.45f * std::sin(t), r.getMidY() + r.size.height * 0.45f * std::sin(t * 0.37f)};
}

void BM_GiraffePaintStrokeFrame(benchmark::State& state) {
    Brush& b = brushInHand(state);
    if (!b.hall) return;
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    int f = 0;
    for (auto _ : state) {
        e->touchMoved(0, tipAt(b.spots, f++) + b.offset);
        benchgame::playAndDrawFrame();
    }
    state.counters["batches"] = benchgame::launch().renderer->getFrameStats().batches;
    state.SetLabel(std::to_string(g_w) + "x" + std::to_string(g_h));
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        if (Image* last = benchgame::launch().renderer->readFrame())
            last->saveToFile(std::string(dir) + "/game_giraffe_paint_frame.png");
}

// The same frame, the brush in hand and not moving: nothing is painted.
void BM_GiraffeBrushStillFrame(benchmark::State& state) {
    Brush& b = brushInHand(state);
    if (!b.hall) return;
    for (auto _ : state) benchgame::playAndDrawFrame();
    state.counters["batches"] = benchgame::launch().renderer->getFrameStats().batches;
    state.SetLabel(std::to_string(g_w) + "x" + std::to_string(g_h));
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* f = std::getenv("MENAGERIE_BENCH_FRAME"); f && std::sscanf(f, "%dx%d", &g_w, &g_h) != 2) {
        std::fprintf(stderr, "MENAGERIE_BENCH_FRAME wants WxH, not %s\n", f);
        return 2;
    }
    using Fn = void (*)(benchmark::State&);
    const std::pair<const char*, Fn> frames[] = {{"BM_GiraffePaintStrokeFrame", BM_GiraffePaintStrokeFrame},
                                                 {"BM_GiraffeBrushStillFrame", BM_GiraffeBrushStillFrame}};
    for (const auto& [name, fn] : frames)
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
