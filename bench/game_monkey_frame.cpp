// One whole frame of the monkey's jumping game while it is played: the
// monkey leaping from branch to branch, every landing scrolling the ladder
// down and growing it at the top, peaches bursting, over the jungle and with
// the HUD; logic, touch handling and drawing off screen at 1024x768 (or
// MENAGERIE_BENCH_FRAME). A tap on a whole branch comes as each scroll
// ends; before the tenth peach the round starts over, so the game never
// ends. Run under `taskset -c 0,1` for a 2-core machine.
#include <cstdio>
#include <string>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "views/DaoJiShiView.h"
#include "views/DuiHuaView.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::run;
using benchgame::tap;

namespace {

int g_w = 1024, g_h = 768;

template <class V>
V* childOf(Node* parent) {
    for (Node* c : parent->getChildren())
        if (auto* v = dynamic_cast<V*>(c)) return v;
    return nullptr;
}

Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// The whole one of the two branches the monkey can reach next.
Node* wholeNext(CaoShiHouZiView* game) {
    const auto& b = game->node("shuzhi")->getChildren();
    std::size_t c = 0;
    while (c < b.size() && b[c]->getName() != CaoShiHouZiView::kCurrent) ++c;
    for (std::size_t t = c + 1; t <= c + 2 && t < b.size(); ++t)
        if (b[t]->getTag() == CaoShiHouZiView::WHOLE) return b[t];
    return nullptr;
}

// A fresh ladder straight into play, without the countdown's dimming.
void restart(CaoShiHouZiView* game) {
    game->changeStep(CAOSHI_STEP_HOUZI_READY);
    if (Node* countdown = childOf<DaoJiShiView>(game)) countdown->removeFromParent();
    game->changeStep(CAOSHI_STEP_HOUZI_PLAY);
}

void BM_MonkeyJumpFrame(benchmark::State& state) {
    SdlRenderer* renderer = benchgame::launch(g_w, g_h).renderer.get();
    run(3.5);
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
    auto* hall = dynamic_cast<CaoShiGuanView*>(MainLayer::getInstance()->getUINode());
    if (!hall) {
        state.SkipWithError("no herbivore hall");
        return;
    }
    run(0.5);
    tap(centreOf(hall->node("houzi/shenti")));
    run(2.2);
    CaoShiHouZiView* game = childOf<CaoShiHouZiView>(hall);
    if (!game) {
        state.SkipWithError("no monkey game");
        return;
    }
    run(1.2);
    if (auto* talk = childOf<CaoShiDuiHuaView>(game)) tap(centreOf(talk->getUINode()->getChildByTag(3)));
    run(1.2);
    if (auto* countdown = childOf<DaoJiShiView>(game)) tap(centreOf(countdown->getUINode()->getChildByTag(4)));
    run(3.2);
    if (game->getStep() != CAOSHI_STEP_HOUZI_PLAY) {
        state.SkipWithError("the game did not start");
        return;
    }
    int jumps = 0;
    for (auto _ : state) {
        if (!game->isJumping()) {
            if (game->getPeaches() >= CaoShiHouZiView::kToWin - 2) restart(game);
            if (Node* next = wholeNext(game)) {
                Director::getInstance()->getEventDispatcher()->touchBegan(0, worldOf(next));
                Director::getInstance()->getEventDispatcher()->touchEnded(0, worldOf(next));
                ++jumps;
            }
        }
        benchgame::playAndDrawFrame();
    }
    Image* last = renderer->readFrame();
    state.counters["batches"] = renderer->getFrameStats().batches;
    state.counters["jumps"] = jumps;
    state.SetLabel(std::to_string(g_w) + "x" + std::to_string(g_h));
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"); dir && last)
        last->saveToFile(std::string(dir) + "/game_monkey_frame.png");
}

}  // namespace

int main(int argc, char** argv) {
    if (const char* f = std::getenv("MENAGERIE_BENCH_FRAME"); f && std::sscanf(f, "%dx%d", &g_w, &g_h) != 2) {
        std::fprintf(stderr, "MENAGERIE_BENCH_FRAME wants WxH, not %s\n", f);
        return 2;
    }
    benchmark::RegisterBenchmark("BM_MonkeyJumpFrame", BM_MonkeyJumpFrame)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
