// How long a scene takes to build from nothing cached, as after a switch that
// purged the pictures: the switch itself (layouts, nodes, every picture read
// and decoded) and its first frame drawn (every picture uploaded). Run the
// Release build under `taskset -c 0,1` with --benchmark_repetitions=5.
#include <string>

#include "BenchGame.h"
#include "app/ScreenManager.h"

using namespace engine;

namespace {

void BM_SceneBuild(benchmark::State& state) {
    benchgame::launch();
    Director* d = Director::getInstance();
    const auto scene = static_cast<CURRENTSCENE>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ScreenManager::getInstance()->changeScene(scene == CURRENTSCENE_MAP ? CURRENTSCENE_HOME : CURRENTSCENE_MAP,
                                                  false);
        benchgame::frames(2);
        AutoreleasePool::getInstance().drain();
        d->purgeCachedData();
        state.ResumeTiming();
        ScreenManager::getInstance()->changeScene(scene, false);
        benchgame::playAndDrawFrame();
    }
    state.counters["pictures"] = static_cast<double>(TextureCache::getInstance().size());
}

}  // namespace

BENCHMARK(BM_SceneBuild)
    ->ArgName("scene")
    ->Arg(CURRENTSCENE_MAP)
    ->Arg(CURRENTSCENE_CAOSHI)
    ->Arg(CURRENTSCENE_MENGSHOU)
    ->Arg(CURRENTSCENE_ZHENXI)
    ->Arg(CURRENTSCENE_BEIJI)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
