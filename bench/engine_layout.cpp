// Cost of layouts: reading and checking a file, building a tree from the
// parsed file (what every screen change pays), and one frame of a timeline.
// The layout is made up to look like a hall screen: animal groups of body
// parts, a tool tray, a few hundred nodes and a timeline keying many of them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/engine.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSchema.h"
#include "engine/layout/TimelineAction.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// groups x parts plain nodes, each part with two children; every part's
// rotation and every group's opacity keyed over 240 frames.
std::string hallLayout(int groups, int parts) {
    std::string nodes, tracks;
    for (int g = 0; g < groups; ++g) {
        if (g) nodes += ",";
        nodes += R"({"name": "group)" + std::to_string(g) + R"(", "position": [)" + std::to_string(40 * g) +
                 R"(, 300], "children": [)";
        for (int p = 0; p < parts; ++p) {
            if (p) nodes += ",";
            nodes += R"({"name": "part)" + std::to_string(p) + R"(", "tag": )" + std::to_string(p) +
                     R"(, "position": [10, 20], "size": [80, 60], "anchor": [0.5, 0.5], "opacity": 255,
                        "children": [{"name": "shade"}, {"name": "shine", "visible": false}]})";
            tracks += R"(,{"node": "group)" + std::to_string(g) + "/part" + std::to_string(p) +
                      R"(", "property": "rotation", "keys": [{"frame": 0, "value": -5, "ease": "sineInOut"},
                          {"frame": 120, "value": 5, "ease": "sineInOut"}, {"frame": 240, "value": -5}]})";
        }
        nodes += "]}";
        tracks += R"(,{"node": "group)" + std::to_string(g) +
                  R"(", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 240, "value": 200}]})";
    }
    return R"({"layout": 1, "designSize": [1024, 768], "root": {"children": [)" + nodes +
           R"(]}, "timeline": {"length": 240, "animations": {"idle": [0, 240]}, "tracks": [)" + tracks.substr(1) +
           "]}}";
}

class Scratch {
public:
    explicit Scratch(const std::string& text) {
        _dir = fs::temp_directory_path() / ("menagerie-bench-" + std::to_string(::getpid()));
        fs::create_directories(_dir);
        std::ofstream(_dir / "hall.csb") << text;
        FileUtils::getInstance().setAssetRoot(_dir.string());
        LayoutReader::purgeCache();
    }
    ~Scratch() {
        LayoutReader::purgeCache();
        fs::remove_all(_dir);
    }

private:
    fs::path _dir;
};

void BM_ParseAndCheck(benchmark::State& state) {
    const std::string text = hallLayout(static_cast<int>(state.range(0)), 20);
    for (auto _ : state) {
        nlohmann::json doc = LayoutSchema::parse(text, nullptr);
        LayoutReport r = LayoutSchema::validate(doc);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseAndCheck)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_CheckOnly(benchmark::State& state) {
    const nlohmann::json doc = LayoutSchema::parse(hallLayout(static_cast<int>(state.range(0)), 20), nullptr);
    for (auto _ : state) {
        LayoutReport r = LayoutSchema::validate(doc);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_CheckOnly)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

// Every load after the first builds from the kept parse.
void BM_BuildTreeFromCache(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    Scratch dir(hallLayout(groups, 20));
    LayoutReader::load("hall.csb");
    for (auto _ : state) {
        Node* root = LayoutReader::load("hall.csb");
        benchmark::DoNotOptimize(root);
        AutoreleasePool::getInstance().drain();
    }
    state.SetItemsProcessed(state.iterations() * groups * 20 * 3);  // nodes built
}
BENCHMARK(BM_BuildTreeFromCache)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

// The first load of a file: read, parse, check, build.
void BM_FirstLoad(benchmark::State& state) {
    Scratch dir(hallLayout(static_cast<int>(state.range(0)), 20));
    for (auto _ : state) {
        LayoutReader::purgeCache();
        Node* root = LayoutReader::load("hall.csb");
        benchmark::DoNotOptimize(root);
        AutoreleasePool::getInstance().drain();
    }
}
BENCHMARK(BM_FirstLoad)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

// One frame of a running timeline: every keyed node updated.
void BM_TimelineFrame(benchmark::State& state) {
    const int groups = static_cast<int>(state.range(0));
    Scratch dir(hallLayout(groups, 20));
    Director* d = Director::getInstance();
    d->reset();
    auto clock = std::make_shared<VirtualClock>();
    d->setClock(clock);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Node* root = LayoutReader::load("hall.csb");
    scene->addChild(root);
    root->runAction(LayoutReader::createTimelineAction("hall.csb", true));
    d->tick(1.0 / 60);
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * groups * 21);  // tracks applied
    d->reset();
}
BENCHMARK(BM_TimelineFrame)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
