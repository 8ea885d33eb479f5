// Cost of one frame of game logic with many nodes each running an action.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/engine.h"

using namespace engine;

static void BM_FrameWithActions(benchmark::State& state) {
    Director* d = Director::getInstance();
    // Reset here and at the end, so the runs with 1000 and 10000 nodes don't share a scene.
    d->reset();
    auto clock = std::make_shared<VirtualClock>();
    d->setClock(clock);
    Scene* scene = Scene::create();
    d->runWithScene(scene);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Node* n = Node::create();
        n->setPosition(static_cast<float>(i % 1024), static_cast<float>(i % 768));
        scene->addChild(n);
        // Equal moves out and back keep the nodes in place however many frames are timed.
        n->runAction(RepeatForever::create(Sequence::create(MoveBy::create(0.5f, Vec2(20, 0)),
                                                            EaseBackOut::create(MoveBy::create(0.5f, Vec2(-20, 0))))));
    }
    // One tick before timing keeps the cost of the first frame out of the result.
    d->tick(1.0 / 60);
    for (auto _ : state) {
        clock->advance(1.0 / 60);
        d->tick(1.0 / 60);
    }
    // An item is one node updated for one frame.
    state.SetItemsProcessed(state.iterations() * count);
    d->reset();
}
BENCHMARK(BM_FrameWithActions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
