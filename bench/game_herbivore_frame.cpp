// One whole frame of the herbivore hall at its busiest: the alpaca in the
// middle, lathered all over, the shower head held over it and moving, its
// spray running, drops falling and lather sliding off, with the tray and the
// HUD; logic, touch handling and drawing off screen at 1024x768 (or
// MENAGERIE_BENCH_FRAME). The way there is played by touches. Run under
// `taskset -c 0,1` for a 2-core machine.
#include "BenchGame.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiYangToolView.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::run;
using benchgame::tap;

namespace {

void BM_HerbivoreShowerFrame(benchmark::State& state) {
    auto* hall = benchgame::enterHall<CaoShiGuanView>(CURRENTSCENE_CAOSHI);
    if (!hall) {
        state.SkipWithError("no herbivore hall");
        return;
    }
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    CaoShiYangToolView* tray = hall->getYangTool();
    tap(centreOf(hall->node("yang/shenti")));
    run(2.0);
    tap({512, 384});
    tap({660, 500});  // the keeper's bubble
    run(1.5);
    for (int s = 0; s < 2; ++s) {
        // The body wash over every lather spot, then the shower.
        const char* tool = s == 0 ? "muyulu" : "pentou";
        Vec2 finger = centreOf(tray->tool(tool));
        e->touchBegan(0, finger);
        run(2.0 / 60);
        Sprite* ghost = tray->getDropingView();
        const Vec2 tip = CaoShiYangToolView::toolNamed(tool)->tip;
        const Vec2 offset = ghost ? Vec2(-tip.x * ghost->getContentSize().width * ghost->getScaleX(),
                                         tip.y * ghost->getContentSize().height * ghost->getScaleY())
                                  : Vec2();
        for (Node* spot : hall->node("yang/paopao")->getChildren()) {
            finger = centreOf(spot) - offset;
            e->touchMoved(0, finger);
            run(1.0 / 60);
        }
        if (s == 0) {
            e->touchEnded(0, finger);
            run(2.0);
        }
    }
    if (hall->getStep() != CAOSHI_STEP_YANG_SHOWER || !tray->isDropping()) {
        state.SkipWithError("the shower is not in hand");
        return;
    }
    // The shower sweeps across the body and back, one move a frame.
    const Vec2 left = centreOf(hall->node("yang/shenti")) - Vec2(150, 0), right = left + Vec2(300, 0);
    int f = 0;
    for (auto _ : state) {
        const float t = static_cast<float>(f++ % 120) / 60.0f;
        e->touchMoved(0, left + (right - left) * (t < 1 ? t : 2 - t));
        benchgame::playAndDrawFrame();
    }
    benchgame::endFrames(state, "game_herbivore_frame.png");
}

}  // namespace

int main(int argc, char** argv) {
    return benchgame::frameMain(
        argc, argv, [] { benchgame::addFrameBenchmark("BM_HerbivoreShowerFrame", BM_HerbivoreShowerFrame); });
}
