// One whole frame of the arctic hall as the player sees it, at its busiest:
// the keeper's greeting over the hall (the bubble with its pictures and
// words, the keeper, the breathing animals, the tray, the HUD), logic and
// drawing off screen. The frame is 1024x768 unless MENAGERIE_BENCH_FRAME
// says otherwise (e.g. 2048x1536); each picture set is timed side by side on
// that frame. Run under `taskset -c 0,1` for a 2-core machine.
#include <string>

#include "BenchGame.h"
#include "app/ScreenManager.h"

using namespace engine;

namespace {

void BM_ArcticHallFrame(benchmark::State& state) {
    const benchgame::FrameSize& size = benchgame::frameSize();
    SdlRenderer* renderer = benchgame::launch(size.w, size.h).renderer.get();
    Director* d = Director::getInstance();
    // The hall built anew from the picture set under test.
    TextureCache::getInstance().setPictureScale(static_cast<int>(state.range(0)));
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_BEIJI, false);
    d->purgeCachedData();
    benchgame::frames(180);  // the keeper is in, the bubble fully grown
    for (auto _ : state) benchgame::playAndDrawFrame();
    Image* last = renderer->readFrame();
    benchmark::DoNotOptimize(last);
    benchgame::addFrameCounters(state);
    // Pixels of every picture loaded so far (the run's other scenes included).
    state.counters["picture_MB"] = static_cast<double>(TextureCache::getInstance().pixelBytes()) / (1 << 20);
    state.SetLabel(size.label() + (state.range(0) == 2 ? " 2x set" : " 1x set") +
                   (renderer->drawsStraightToWindow() ? ", straight to the window" : ", through the frame texture"));
    benchgame::saveShot(last,
                        "game_arctic_frame_" + std::to_string(size.w) + "_" + std::to_string(state.range(0)) + "x.png");
}

}  // namespace

int main(int argc, char** argv) {
    return benchgame::frameMain(argc, argv, [] {
        benchgame::addFrameBenchmark("BM_ArcticHallFrame/set", BM_ArcticHallFrame)->Arg(1)->Arg(2);
    });
}
