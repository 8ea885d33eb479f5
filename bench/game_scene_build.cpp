// How long a scene takes to build from nothing cached, as after a switch that
// purged the pictures: the switch itself (layouts, nodes, each picture's size
// from its header) and its first frame drawn (each picture it shows read,
// decoded and uploaded; those shown only later wait for their first draw). Run the
// Release build under `taskset -c 0,1` with --benchmark_repetitions=5.
// quick:0 reads every picture with libpng, quick:1 as the game does. Memory
// is handed out as the game sets it up, which decides how many pages fault in.
#include <malloc.h>

#include <chrono>
#include <string>

#include "BenchGame.h"
#include "app/ScreenManager.h"
#include "engine/render/PngReader.h"

using namespace engine;

namespace {

void BM_SceneBuild(benchmark::State& state) {
    benchgame::launch();
    Director* d = Director::getInstance();
    const auto scene = static_cast<CURRENTSCENE>(state.range(0));
    PngReader::setQuickPath(state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    std::chrono::duration<double> switching{}, drawing{};
    for (auto _ : state) {
        state.PauseTiming();
        ScreenManager::getInstance()->changeScene(scene == CURRENTSCENE_MAP ? CURRENTSCENE_HOME : CURRENTSCENE_MAP,
                                                  false);
        benchgame::frames(2);
        AutoreleasePool::getInstance().drain();
        d->purgeCachedData();
        state.ResumeTiming();
        const auto start = Clock::now();
        ScreenManager::getInstance()->changeScene(scene, false);
        const auto built = Clock::now();
        benchgame::playAndDrawFrame();
        switching += built - start;
        drawing += Clock::now() - built;
    }
    // Where the time goes: the switch (layouts, nodes, decoding) and the first frame (uploads, drawing).
    const auto ms = [&](std::chrono::duration<double> t) { return 1e3 * t.count() / static_cast<double>(state.iterations()); };
    state.counters["switchMs"] = ms(switching);
    state.counters["frameMs"] = ms(drawing);
    benchgame::addFrameCounters(state);
    state.counters["pictures"] = static_cast<double>(TextureCache::getInstance().size());
    state.counters["drawnMB"] = static_cast<double>(TextureCache::getInstance().pixelBytes()) / (1 << 20);
    state.SetLabel(benchgame::frameSize().label());
    PngReader::setQuickPath(true);
    // The scene's first frame, for looking at (MENAGERIE_BENCH_SHOTS).
    benchgame::saveShot(benchgame::launch().renderer->readFrame(),
                        "build_" + std::to_string(state.range(0)) + "_" + std::to_string(state.range(1)) + ".png");
}

}  // namespace

BENCHMARK(BM_SceneBuild)
    ->ArgNames({"scene", "quick"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        // Each scene both ways, one after the other, under the same load.
        for (int scene : {CURRENTSCENE_MAP, CURRENTSCENE_CAOSHI, CURRENTSCENE_FEIQIN, CURRENTSCENE_MENGSHOU,
                          CURRENTSCENE_ZHENXI, CURRENTSCENE_BEIJI, CURRENTSCENE_ZHANSHI})
            for (int quick : {0, 1}) b->Args({scene, quick});
    })
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
int main(int argc, char** argv) {
    // As the game runs (host/main.cpp): large blocks mapped anew, given back when freed.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    if (!benchgame::frameSize().ok) return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
