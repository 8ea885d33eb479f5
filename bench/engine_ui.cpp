// Cost of the widgets' busy paths: a score label that changes every frame,
// and a long list following the finger.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/base/FileUtils.h"
#include "engine/engine.h"

using namespace engine;

namespace {

void useBuiltAssets() { FileUtils::getInstance().setAssetRoot(MENAGERIE_BUILD_ASSETS); }

// A new number each time: lay out, rasterise, make the texture.
void BM_LabelNewText(benchmark::State& state) {
    useBuiltAssets();
    const int outline = static_cast<int>(state.range(0));
    RefPtr<Label> label(Label::create("0", 32));
    label->enableOutline({75, 46, 57, 255}, outline);
    int n = 0;
    for (auto _ : state) {
        label->setString("Score " + std::to_string(++n));
        benchmark::DoNotOptimize(label->getTexture());
    }
    AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_LabelNewText)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The same number again: must cost next to nothing.
void BM_LabelSameText(benchmark::State& state) {
    useBuiltAssets();
    RefPtr<Label> label(Label::create("Score 12", 32));
    label->enableOutline({75, 46, 57, 255}, 3);
    label->getTexture();
    const std::string same = "Score 12";
    for (auto _ : state) {
        label->setString(same);
        benchmark::DoNotOptimize(label->getTexture());
    }
    AutoreleasePool::getInstance().drain();
}
BENCHMARK(BM_LabelSameText)->Unit(benchmark::kMicrosecond);

class Rows : public TableViewDataSource {
public:
    explicit Rows(int n) : _n(n) {}
    int numberOfCellsInTableView(TableView*) override { return _n; }
    Size tableCellSizeForIndex(TableView*, int) override { return {300, 100}; }
    TableViewCell* tableCellAtIndex(TableView* t, int) override {
        TableViewCell* c = t->dequeueCell();
        return c ? c : TableViewCell::create();
    }

private:
    int _n;
};

// One finger move over a list of range(0) rows, 100 high, in a 600 view.
void BM_TableViewDragMove(benchmark::State& state) {
    Director* d = Director::getInstance();
    d->reset();
    d->setClock(std::make_shared<VirtualClock>());
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    Rows rows(static_cast<int>(state.range(0)));
    TableView* table = TableView::create(&rows, {300, 600});
    scene->addChild(table);
    table->reloadData();
    EventDispatcher* input = d->getEventDispatcher();
    input->touchBegan(0, {150, 300});
    float y = 300;
    float step = 7;
    for (auto _ : state) {
        y += step;
        // Back and forth across a few rows so cells keep leaving and coming.
        if (y > 560 || y < 40) step = -step;
        input->touchMoved(0, {150, y});
    }
    input->touchEnded(0, {150, y});
    d->reset();
    input->removeAllEventListeners();
}
BENCHMARK(BM_TableViewDragMove)->Arg(20)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
