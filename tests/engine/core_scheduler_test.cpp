/*
 * Checks when and how often the engine runs timed callbacks, per-frame updates, actions and work
 * handed over from another thread. A test sets something going, plays a number of frames through
 * the fixture and compares counts, times or positions. The expected numbers rest on 60 frames to a
 * second, so an interval of 0.5 s is 30 frames and 90 frames hold three calls.
 */
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

class Schedules : public EngineFixture {};

TEST_F(Schedules, DtIsTheTimeSinceThePreviousCall) {
    Node* n = addNode();
    std::vector<float> dts;
    n->schedule([&](float dt) { dts.push_back(dt); }, 0.5f, "tick");
    frames(90);
    ASSERT_EQ(dts.size(), 3u);
    for (float dt : dts) EXPECT_NEAR(dt, 0.5f, 1e-6);
}

TEST_F(Schedules, SchedulingAnExistingKeyReplacesItsInterval) {
    Node* n = addNode();
    std::vector<unsigned long long> at;
    const unsigned long long start = Director::getInstance()->getTotalFrames();
    auto record = [&](float) { at.push_back(Director::getInstance()->getTotalFrames() - start); };
    n->schedule(record, 2.0f, "show");
    frames(60);
    n->schedule(record, 0.5f, "show");
    frames(60);
    // A second had built up, so the half-second interval fires on the next
    // frame and then every 30 frames (frame numbers count from 0).
    EXPECT_EQ(at, (std::vector<unsigned long long>{60, 90}));
    EXPECT_TRUE(n->isScheduled("show"));
}

TEST_F(Schedules, DelayRepeatAndOnce) {
    Node* n = addNode();
    int repeated = 0, once = 0;
    // The repeat count of 2 comes on top of the first call, so there are three calls in all, at
    // frames 60, 66 and 72. Playing 59 frames stops just short of the first.
    n->schedule([&](float) { ++repeated; }, 0.1f, 2, 1.0f, "r");  // at 1.0, 1.1, 1.2
    n->scheduleOnce([&](float) { ++once; }, 0.5f, "o");
    frames(59);
    EXPECT_EQ(repeated, 0);
    EXPECT_EQ(once, 1);
    frames(1);
    EXPECT_EQ(repeated, 1);
    frames(60);
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(n->isScheduled("r"));
}

TEST_F(Schedules, CallbackMayUnscheduleItselfAndOthers) {
    Node* n = addNode();
    int a = 0, b = 0;
    // "a" is scheduled first and runs first, so it takes "b" off within the same frame, before b
    // has had its first call.
    n->schedule([&](float) {
        ++a;
        n->unschedule("a");
        n->unschedule("b");
    }, "a");
    n->schedule([&](float) { ++b; }, "b");
    frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(Schedules, UpdateEveryFrameAndCleanupStopsIt) {
    struct Ticker : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    auto* t = createAutoreleased<Ticker>();
    scene->addChild(t);
    // The extra reference keeps the ticker alive once the scene lets go of it, because its count
    // is read after the removal.
    t->retain();
    t->scheduleUpdate();
    frames(10);
    EXPECT_EQ(t->n, 10);
    t->removeFromParent();
    frames(10);
    EXPECT_EQ(t->n, 10);
    t->release();
}

TEST_F(Schedules, DirectorPauseFreezesTime) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, Vec2(60, 0)));
    Director::getInstance()->pause();
    frames(60);
    EXPECT_EQ(n->getPositionX(), 0);
    Director::getInstance()->resume();
    frames(60);
    EXPECT_EQ(n->getPositionX(), 60);
}

}  // namespace

#include <thread>

namespace {

TEST_F(Schedules, WorkFromAnotherThreadRunsOnTheMainThreadNextFrame) {
    std::thread::id ranOn;
    bool ran = false;
    std::thread other([&] {
        Director::getInstance()->runOnMainThread([&] {
            ranOn = std::this_thread::get_id();
            ran = true;
        });
    });
    // Joining first means the work is already queued when ran is checked. ran needs no lock, as
    // the queued work runs on this thread.
    other.join();
    EXPECT_FALSE(ran) << "nothing runs until the next frame";
    frames(1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

}  // namespace
