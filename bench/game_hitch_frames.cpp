// The longest frames where pictures come back or first show: a coin game
// closed from its pause panel (the zoo drawn again after it let its
// pictures go), the monkey's ladder going home behind the black cover (the
// herbivore hall shown again), and the herbivore hall's alpaca chosen (its
// keeper, tray and tools drawn for the first time). Every frame is played and
// drawn whole, waited for as a present would be; each repetition reports the
// frame the change shows in (the benchmark's time), the frame that sent the
// most picture pixels to the driver, and the longest of all (the
// whole-screen fades of the grey and the black cover among them).
// Run the Release build under `taskset -c 0,1` with --benchmark_repetitions=5;
// MENAGERIE_BENCH_FRAME_TIMES=1 prints every frame's time and pixels sent.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BenchGame.h"
#include "app/MiniGameLayer.h"
#include "app/ScreenManager.h"
#include "halls/caoshi/CaoShiGuanView.h"
#include "halls/caoshi/CaoShiHouZiView.h"
#include "minigames/MiniGamePauseView.h"
#include "minigames/dishu/DaDiShuView.h"

using namespace engine;
using benchgame::centreOf;
using benchgame::childOf;

namespace {

// Frames played and drawn: the time of each in ms, and the picture pixels
// it sent to the driver (a figure the machine's load does not move).
struct Frames {
    std::vector<double> ms, uploaded;
    void play(int n) {
        SdlRenderer* r = benchgame::launch().renderer.get();
        for (int i = 0; i < n; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto sent = r->getUploadedPixels();
            benchgame::playAndDrawFrame();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            uploaded.push_back(static_cast<double>(r->getUploadedPixels() - sent));
        }
    }
    void tap(const Vec2& p) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(0, p);
        play(1);
        e->touchEnded(0, p);
        play(1);
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

void report(benchmark::State& state, const Frames& timed, std::size_t shownAt) {
    // MENAGERIE_BENCH_FRAME_TIMES=1: every frame, as frame:ms/kilopixels sent.
    if (std::getenv("MENAGERIE_BENCH_FRAME_TIMES")) {
        for (std::size_t i = 0; i < timed.ms.size(); ++i)
            std::fprintf(stderr, "%zu:%.1f/%.0f ", i, timed.ms[i], timed.uploaded[i] / 1e3);
        std::fprintf(stderr, "\n");
    }
    const double shown = shownAt < timed.ms.size() ? timed.ms[shownAt] : 0;
    state.SetIterationTime(shown / 1e3);
    state.counters["worstMs"] = timed.worst();
    // The frame that sent the most picture pixels, and how long it took.
    const auto most = std::max_element(timed.uploaded.begin(), timed.uploaded.end()) - timed.uploaded.begin();
    state.counters["mostSentMs"] = timed.ms.empty() ? 0 : timed.ms[static_cast<std::size_t>(most)];
    std::vector<double> sorted = timed.ms;
    std::sort(sorted.begin(), sorted.end());
    state.counters["medianMs"] = sorted.empty() ? 0 : sorted[sorted.size() / 2];
    state.counters["mostSentMpx"] = *std::max_element(timed.uploaded.begin(), timed.uploaded.end()) / 1e6;
    state.counters["shownSentMpx"] = shownAt < timed.uploaded.size() ? timed.uploaded[shownAt] / 1e6 : 0;
}

void onTheMap() {
    benchgame::launch();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
    Frames().play(60);
}

// The mole game over the zoo, paused after a second, left from the pause
// panel `wait` frames later.
void BM_CoinGameClosed(benchmark::State& state) {
    const int wait = static_cast<int>(state.range(0));
    onTheMap();
    for (auto _ : state) {
        Frames setup;
        auto* game = DaDiShuView::create();
        MiniGameLayer::getInstance()->addMiniGame(game);
        setup.play(60);  // the zoo's pictures let go
        setup.tap(centreOf(game->getChildByName("pause_menu")->getChildByName("pause")));
        auto* pause = childOf<MiniGamePauseView>(game);
        if (!pause) {
            state.SkipWithError("no pause panel");
            return;
        }
        Frames timed;
        timed.play(wait);
        const std::size_t shownAt = timed.ms.size() + 1;  // the frame after the finger lifts
        timed.tap(centreOf(pause->getUINode()->getChildByName("back")));
        timed.play(30);
        if (MiniGameLayer::getInstance()->getChildrenCount() != 0) {
            state.SkipWithError("the game did not close");
            return;
        }
        report(state, timed, shownAt);
    }
    benchgame::saveShot(benchgame::launch().renderer->readFrame(), "hitch_coin_closed.png");
}

CaoShiGuanView* intoHerbivoreHall() {
    benchgame::launch();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_CAOSHI, false);
    Frames().play(30);
    return dynamic_cast<CaoShiGuanView*>(MainLayer::getInstance()->getUINode());
}

// The monkey's ladder up over the hall for two seconds, then home: the black
// cover comes in, the hall shows again under it a second later, and the
// cover goes.
void BM_MonkeyHome(benchmark::State& state) {
    for (auto _ : state) {
        CaoShiGuanView* hall = intoHerbivoreHall();
        if (!hall) {
            state.SkipWithError("no herbivore hall");
            return;
        }
        Frames setup;
        setup.tap(centreOf(hall->node("houzi/shenti")));
        setup.play(120);
        auto* game = childOf<CaoShiHouZiView>(hall);
        if (!game) {
            state.SkipWithError("no monkey game");
            return;
        }
        setup.play(60);  // the hall's pictures let go
        Frames timed;
        game->changeStep(CAOSHI_STEP_HOUZI_DONE);
        timed.play(60);  // the cover black; the hall shows in the last of these
        const std::size_t shownAt = timed.ms.size() - 1;
        timed.play(80);
        if (childOf<CaoShiHouZiView>(hall)) {
            state.SkipWithError("the ladder did not go");
            return;
        }
        report(state, timed, shownAt);
    }
    benchgame::saveShot(benchgame::launch().renderer->readFrame(), "hitch_monkey_home.png");
}

// The alpaca chosen in a fresh hall: it walks to the middle, the keeper
// greets it, a tap on the bubble brings the tray with its tools.
void BM_AlpacaChosen(benchmark::State& state) {
    for (auto _ : state) {
        CaoShiGuanView* hall = intoHerbivoreHall();
        if (!hall) {
            state.SkipWithError("no herbivore hall");
            return;
        }
        Frames timed;
        timed.tap(centreOf(hall->node("yang/shenti")));
        timed.play(120);
        timed.tap({512, 384});
        const std::size_t shownAt = timed.ms.size() + 1;
        timed.tap({660, 500});  // the keeper's bubble
        timed.play(90);
        report(state, timed, shownAt);
    }
    benchgame::saveShot(benchgame::launch().renderer->readFrame(), "hitch_alpaca_chosen.png");
}

}  // namespace

// One play a repetition; the longest frame of the worst repetition too.
void asPlayed(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
    b->ComputeStatistics("max", [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    });
}
BENCHMARK(BM_CoinGameClosed)->ArgName("wait")->Arg(60)->Arg(12)->Apply(asPlayed);
BENCHMARK(BM_MonkeyHome)->Apply(asPlayed);
BENCHMARK(BM_AlpacaChosen)->Apply(asPlayed);

int main(int argc, char** argv) {
    if (!benchgame::frameSize().ok) return 2;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
