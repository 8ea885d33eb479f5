/*
 * Gives each test a reset Director with a virtual clock and an empty running scene. Time moves
 * only when the test calls frames(), so results do not depend on the machine's speed.
 */
#pragma once
// A clean engine with a running scene and a virtual clock, stepped by hand.
#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"

namespace enginetest {

class EngineFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        clock = std::make_shared<engine::VirtualClock>();
        d->setClock(clock);
        d->setWinSize({1024, 768});
        scene = engine::Scene::create();
        d->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the tick, so code that reads it during the tick sees the new
            // time. frames(30) covers half a second.
            clock->advance(kFrame);
            engine::Director::getInstance()->tick(kFrame);
        }
    }
    engine::Node* addNode(engine::Node* parent = nullptr) {
        // Without a parent the node goes straight into the running scene.
        engine::Node* n = engine::Node::create();
        (parent ? parent : scene)->addChild(n);
        return n;
    }

    std::shared_ptr<engine::VirtualClock> clock;
    engine::Scene* scene = nullptr;
};

}  // namespace enginetest
