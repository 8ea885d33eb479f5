// What a sound costs the frame: starting an effect already decoded, against
// decoding it first, on the mixer (SDL's dummy driver) and on the silent player.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/RecordingAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/audio/SoundDuration.h"
#include "engine/base/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The MP3 the tests use; found from this file's place in the tree.
const fs::path kChirp = fs::path(__FILE__).parent_path().parent_path() / "tests" / "data" / "chirp.mp3";

// A file that can't be opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes the sound's own folder the asset root, so the benchmarks can ask for it by bare file name.
void useChirp() {
    FileUtils::getInstance().setAssetRoot(kChirp.parent_path().string());
    FileUtils::getInstance().resetSearchPaths();
}

void MixerPlayCachedEffect(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    useChirp();
    auto mixer = SdlMixerAudio::open();
    // SkipWithError only marks the run as failed; the return is what keeps the null mixer from
    // being used.
    if (!mixer) {
        state.SkipWithError("no mixer");
        return;
    }
    // Loaded before the loop, so the decoding isn't timed.
    mixer->preloadEffect("chirp.mp3");
    for (auto _ : state) {
        unsigned id = mixer->playEffect("chirp.mp3");
        benchmark::DoNotOptimize(id);
        // Stopping each sound keeps them from piling up over the iterations; its cost is part of
        // the result.
        mixer->stopEffect(id);
    }
}
BENCHMARK(MixerPlayCachedEffect);

void MixerDecodeAndPlayEffect(benchmark::State& state) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    useChirp();
    auto mixer = SdlMixerAudio::open();
    if (!mixer) {
        state.SkipWithError("no mixer");
        return;
    }
    for (auto _ : state) {
        unsigned id = mixer->playEffect("chirp.mp3");
        benchmark::DoNotOptimize(id);
        // Dropping the effect makes the next pass decode it again. The unloading is timed too.
        mixer->unloadEffect("chirp.mp3");
    }
}
BENCHMARK(MixerDecodeAndPlayEffect);

void SilentPlayCachedEffect(benchmark::State& state) {
    useChirp();
    RecordingAudio silent;
    silent.preloadEffect("chirp.mp3");
    for (auto _ : state) {
        unsigned id = silent.playEffect("chirp.mp3");
        benchmark::DoNotOptimize(id);
        silent.stopEffect(id);
        // The player logs what it is asked to do, so the log is emptied past 4096 entries to stop
        // it growing with the iteration count.
        if (silent.log().size() > 4096) silent.clearLog();
    }
}
BENCHMARK(SilentPlayCachedEffect);

void Mp3LengthFromHeaders(benchmark::State& state) {
    // Read once outside the loop, so only working out the length is timed, not the disk.
    std::string bytes = readAll(kChirp);
    for (auto _ : state) benchmark::DoNotOptimize(soundDurationSeconds(bytes));
}
BENCHMARK(Mp3LengthFromHeaders);

}  // namespace

BENCHMARK_MAIN();
