// How fast a headless script moves game time: the demo corner played by a
// `wait` script, as the automation runs it. Reported as game seconds per
// wall-clock second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "DemoApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"

namespace {

std::string scriptFor(int seconds) {
    auto path = std::filesystem::temp_directory_path() /
                ("menagerie-bench-" + std::to_string(::getpid()) + "-" + std::to_string(seconds) + ".txt");
    std::ofstream(path) << "wait " << seconds << "\n";
    return path.string();
}

void play(benchmark::State& state, int seconds, bool everyFrame) {
    std::string script = scriptFor(seconds);
    engine::LaunchOptions options;
    std::string reason;
    std::vector<std::string> args{"--script", script, "--assets", MENAGERIE_BUILD_ASSETS};
    if (everyFrame) args.push_back("--render-every-frame");
    if (!engine::LaunchOptions::parse(args, options, reason)) {
        state.SkipWithError(reason.c_str());
        return;
    }
    for (auto _ : state) {
        engine::Application app("Demo corner", options);
        DemoApp game;
        if (app.run(game) != 0) {
            state.SkipWithError("the script failed");
            break;
        }
    }
    std::filesystem::remove(script);
    state.counters["game_s_per_s"] =
        benchmark::Counter(static_cast<double>(seconds) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["frames_per_s"] =
        benchmark::Counter(60.0 * seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// Logic only: frames are drawn when a shot asks, and this script asks none.
void BM_HeadlessWait600(benchmark::State& state) { play(state, 600, false); }
// The same corner drawing every frame off screen.
void BM_HeadlessWait60DrawingEveryFrame(benchmark::State& state) { play(state, 60, true); }

}  // namespace

BENCHMARK(BM_HeadlessWait600)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessWait60DrawingEveryFrame)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
