// One whole frame of the exhibition hall as the player sees it, at its
// busiest: twenty animal stickers on the stage (some turned round, some
// grown or shrunk), the girl, the tray, the sticker list, the HUD and a
// sparkling backdrop, logic and drawing off screen at 1024x768. Each
// backdrop (1 confetti, 2 stars, 3 bubbles, 4 hearts; 0 none) is timed side
// by side. Run under `taskset -c 0,1` for a 2-core machine.
#include <string>

#include "BenchGame.h"
#include "app/MainLayer.h"
#include "app/ScreenManager.h"
#include "halls/zhanshi/ZhanShiToolView.h"
#include "halls/zhanshi/ZhanShiView.h"
#include "views/DuiHuaView.h"

using namespace engine;

namespace {

void BM_ExhibitionFrame(benchmark::State& state) {
    benchgame::launch();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, false);
    Director::getInstance()->purgeCachedData();
    benchgame::frames(150);  // the greeting is up
    auto* hall = dynamic_cast<ZhanShiView*>(MainLayer::getInstance()->getUINode());
    if (!hall) {
        state.SkipWithError("no exhibition hall");
        return;
    }
    // The greeting tapped away, as a child does: the tray and the list come.
    for (Node* c : hall->getChildren())
        if (auto* hello = dynamic_cast<ZhanShiDuiHuaView*>(c)) {
            benchgame::tap(benchgame::centreOf(hello->getUINode()->getChildByTag(1)));
            break;
        }
    for (int i = 0; i < 20; ++i) {
        hall->addDongWu(i % ZhanShiView::kAnimals + 1, 180 + (i % 5) * 150.0f, 200 + (i / 5) * 130.0f);
        Node* s = hall->getUINode()->getChildByName("dongwu")->getChildren().back();
        if (i % 3 == 0) s->setScaleX(-1);
        if (i % 4 == 1) s->setScale(s->getScaleX() * 1.3f, 1.3f);
    }
    if (state.range(0) > 0) ZhanShiToolView::addBackdrop(hall, static_cast<int>(state.range(0)));
    benchgame::frames(360);  // the list is in, the sparkles are gone, the backdrop is full
    for (auto _ : state) benchgame::playAndDrawFrame();
    benchgame::addFrameCounters(state);
    Node* backdrop = hall->getChildByName(ZhanShiToolView::kBackdropName);
    auto* p = dynamic_cast<ParticleSystem*>(backdrop);
    state.counters["particles"] = p ? p->getParticleCount() : 0;
    state.SetLabel("20 stickers, backdrop " + std::to_string(state.range(0)));
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        if (Image* last = benchgame::launch().renderer->readFrame())
            last->saveToFile(std::string(dir) + "/game_exhibition_frame_" + std::to_string(state.range(0)) + ".png");
}

}  // namespace

int main(int argc, char** argv) {
    // Most of a frame is drawn on llvmpipe's threads, so time runs by the wall clock.
    benchmark::RegisterBenchmark("BM_ExhibitionFrame/backdrop", BM_ExhibitionFrame)
        ->DenseRange(0, 4)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0)
        ->UseRealTime();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
