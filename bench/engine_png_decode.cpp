// Every picture the build installs, read from memory: libpng against the
// quick path, one picture set at a time (scale:1 the pictures for frames up
// to 1280 wide, scale:2 the @2x ones). Before timing, every picture is read
// both ways and the pixels compared: a difference ends the benchmark.
// MENAGERIE_BENCH_PICTURES=DIR reads another tree instead (the same pictures
// written another way, say). multiplied:1 reads them as pictures for the
// renderer are read, colour times alpha: libpng's then in a pass of its own,
// the quick path's row by row as it unfilters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/PngReader.h"
#include "engine/render/Premultiply.h"

using engine::PixelBuffer;
using engine::AlphaBox;
using engine::PngReader;

namespace {

const char* pictureRoot() {
    const char* dir = std::getenv("MENAGERIE_BENCH_PICTURES");
    return dir ? dir : MENAGERIE_BUILD_ASSETS;
}

std::vector<std::string> pictureFiles(bool doubled) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(pictureRoot())) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || e.path().extension() != ".png") continue;
        if ((name.find("@2x.") != std::string::npos) == doubled) out.push_back(e.path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first picture the two paths read differently, or "".
std::string firstDifference(const std::vector<std::string>& paths, const std::vector<std::string>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
        PixelBuffer a, b;
        const bool ok1 = PngReader::readWithLibpng(files[i], w1, h1, a, nullptr);
        const bool ok2 = PngReader::read(files[i], w2, h2, b, nullptr);
        if (ok1 != ok2 || w1 != w2 || h1 != h2 || a.size() != b.size() ||
            (!a.empty() && std::memcmp(a.data(), b.data(), a.size()) != 0))
            return paths[i];
    }
    return "";
}

void BM_DecodeEveryPicture(benchmark::State& state) {
    const bool doubled = state.range(0) == 2, quick = state.range(1) != 0, multiplied = state.range(2) != 0;
    const std::vector<std::string> paths = pictureFiles(doubled);
    std::vector<std::string> files;
    std::size_t bytes = 0, pixels = 0;
    for (const auto& p : paths) files.push_back(contents(p)), bytes += files.back().size();
    if (files.empty()) return state.SkipWithError((std::string("no pictures under ") + pictureRoot()).c_str());
    if (const std::string bad = firstDifference(paths, files); !bad.empty())
        return state.SkipWithError(("read differently: " + bad).c_str());
    for (auto _ : state) {
        pixels = 0;
        for (const auto& f : files) {
            int w = 0, h = 0;
            PixelBuffer rgba;
            AlphaBox box;
            PngReader::setQuickPath(quick);
            if (multiplied ? PngReader::readMultiplied(f, w, h, rgba, box, nullptr)
                           : quick ? PngReader::read(f, w, h, rgba, nullptr)
                                   : PngReader::readWithLibpng(f, w, h, rgba, nullptr))
                pixels += static_cast<std::size_t>(w) * h;
            benchmark::DoNotOptimize(rgba.data());
        }
    }
    state.counters["pictures"] = static_cast<double>(files.size());
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["Mpixels"] = static_cast<double>(pixels) / 1e6;
    PngReader::setQuickPath(true);
}

}  // namespace

BENCHMARK(BM_DecodeEveryPicture)
    ->ArgNames({"scale", "quick", "multiplied"})
    ->ArgsProduct({{1, 2}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_MAIN();
