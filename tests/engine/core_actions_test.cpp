/*
 * Checks when actions on nodes end and what values they leave behind, along with the easing
 * curves. A typical test adds a node to the fixture's scene, starts an action and steps whole
 * frames, 60 to the second. It then looks at the last frame before the expected end and at the end
 * itself. Values on the way are compared with a tolerance, while end values must mostly match
 * exactly, because a finished action has to land on its target without rounding error.
 */
#include <cmath>
#include <vector>

#include "EngineFixture.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

class ActionTiming : public EngineFixture {};

TEST_F(ActionTiming, IntervalEndsInTheFrameItsTimeIsReachedExactlyOnItsValue) {
    Node* n = addNode();
    n->runAction(MoveTo::create(0.5f, Vec2(100, 50)));
    // 0.5 s is 30 frames. After 29 the move must still be short of its target, and the 30th must
    // both reach it and remove the action.
    frames(29);
    EXPECT_LT(n->getPositionX(), 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(100, 50));
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, LongChainsDoNotDrift) {
    // 0.125 s steps fall between frames; each call must still come in the
    // first frame at or after k * 0.125 s, i.e. frame ceil(7.5 k).
    Node* n = addNode();
    std::vector<int> firedAt;
    int frame = 0;
    // The callback reads frame by reference and the loop below uses it as its counter, so each
    // entry is the number of the frame being stepped.
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.125f), CallFunc::create([&] { firedAt.push_back(frame); }))));
    for (frame = 1; frame <= 1000; ++frame) frames(1);
    // 1000 / 7.5 is 133.3, so 133 calls fit, in frames 8, 15, 23 and so on. If every round threw
    // away its leftover time, each would take 8 whole frames and only 125 calls would come.
    ASSERT_EQ(firedAt.size(), 133u);  // 1000 / 7.5
    for (std::size_t k = 1; k <= firedAt.size(); ++k)
        EXPECT_EQ(firedAt[k - 1], static_cast<int>(std::ceil(7.5 * static_cast<double>(k)))) << "call " << k;
}

TEST_F(ActionTiming, SequenceHandsLeftoverTimeToTheNextPart) {
    Node* n = addNode();
    std::vector<FiniteTimeAction*> parts;
    int calls = 0;
    for (int i = 0; i < 100; ++i) {
        parts.push_back(DelayTime::create(0.1f));
        parts.push_back(CallFunc::create([&] { ++calls; }));
    }
    n->runAction(Sequence::create(parts));
    // 100 delays of 0.1 s make 10 s, or 600 frames. The last call must come in frame 600 itself,
    // so neither lost leftovers nor the rounding of 0.1f may add up to a frame.
    frames(599);
    EXPECT_EQ(calls, 99);
    frames(1);
    EXPECT_EQ(calls, 100);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, RepeatRunsItsPartTheGivenNumberOfTimes) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { ++calls; })), 4));
    // Each round is 15 frames, so the fourth call is due in frame 60. The further 60 frames show
    // that no fifth round follows.
    frames(59);
    EXPECT_EQ(calls, 3);
    frames(1);
    EXPECT_EQ(calls, 4);
    frames(60);
    EXPECT_EQ(calls, 4);
}

TEST_F(ActionTiming, SpawnLastsAsLongAsItsLongestPart) {
    Node* n = addNode();
    n->runAction(Spawn::create(MoveTo::create(0.5f, Vec2(10, 0)), ScaleTo::create(1.0f, 2.0f)));
    // The move is over at half time and must hold its end value while the scaling goes on.
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(10, 0));
    EXPECT_LT(n->getScale(), 2.0f);
    frames(30);
    EXPECT_EQ(n->getScale(), 2.0f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTiming, ActionStartedByAnotherNodesCallbackKeepsTheClock) {
    // b's move starts inside a's action pass; it must still take exactly 30 frames.
    Node* b = addNode();
    Node* a = addNode();
    a->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] {
        b->runAction(MoveTo::create(0.5f, Vec2(30, 0)));
    })));
    // The callback fires in frame 30, so b's move covers frames 31 to 60. Counting frame 30 as a
    // step too would end it one frame early.
    frames(59);
    EXPECT_LT(b->getPositionX(), 30);
    frames(1);
    EXPECT_EQ(b->getPositionX(), 30);
}

TEST_F(ActionTiming, CallbackMayRemoveItsOwnNode) {
    Node* n = addNode();
    // Removing the node drops the parent's reference, so the test needs its own to look at the
    // node afterwards.
    n->retain();
    // RemoveSelf stops the node's actions, including the sequence that is running it, so the last
    // call must never be reached.
    n->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([] { FAIL(); })));
    frames(10);
    EXPECT_EQ(n->getParent(), nullptr);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    n->release();
}

TEST_F(ActionTiming, StopByTagAndCount) {
    Node* n = addNode();
    Action* a = n->runAction(MoveBy::create(1, Vec2(10, 0)));
    a->setTag(7);
    n->runAction(FadeOut::create(1));
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(n->getActionByTag(7), a);
    n->stopActionByTag(7);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    n->stopAllActions();
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

// Angles in degrees: half is expected after 0.5 s of the 1 s turn, end when it is over.
struct RotateCase {
    float from, to, half, end;
};
// EngineFixture is already a gtest fixture, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base.
class RotateToShorterWay : public EngineFixture, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateToShorterWay, TurnsLessThanHalfARound) {
    const RotateCase c = GetParam();
    Node* n = addNode();
    n->setRotation(c.from);
    n->runAction(RotateTo::create(1.0f, c.to));
    frames(30);
    EXPECT_NEAR(n->getRotation(), c.half, 1e-3);
    frames(30);
    // The end is the angle asked for, not the running one: 350 to 10 passes 360 half way and would
    // reach 370, but 10 is stored.
    EXPECT_EQ(n->getRotation(), c.end);
}

// The turn is taken the short way round. From 10 to 350 is 20 degrees back, so half way is 0. A
// start of 720 counts as 0, so going to 30 adds 30 and half way is 735.
INSTANTIATE_TEST_SUITE_P(Turns, RotateToShorterWay,
                         ::testing::Values(RotateCase{350, 10, 360, 10}, RotateCase{10, 350, 0, 350},
                                           RotateCase{-170, 170, -180, 170}, RotateCase{0, 90, 45, 90},
                                           RotateCase{720, 30, 735, 30}));

TEST(Easing, ValuesAtChosenPoints) {
    struct Point {
        float (*fn)(float);
        float t, expected;
    };
    // The back curves leave the 0 to 1 range on purpose and mirror each other: backIn(0.5) = 1 -
    // backOut(0.5) = 1 - 1.0876975.
    const Point points[] = {
        {easing::backOut, 0.5f, 1.0876975f}, {easing::backIn, 0.5f, -0.0876975f},
        {easing::backOut, 0.0f, 0.0f},       {easing::backOut, 1.0f, 1.0f},
        {easing::backIn, 1.0f, 1.0f},        {easing::sineInOut, 0.5f, 0.5f},
        {easing::sineOut, 0.5f, 0.7071068f}, {easing::sineIn, 0.5f, 0.2928932f},
        {easing::bounceOut, 1.0f, 1.0f},     {easing::bounceOut, 0.5f, 0.765625f},
        {easing::quadOut, 0.5f, 0.75f},
    };
    for (const Point& p : points) EXPECT_NEAR(p.fn(p.t), p.expected, 1e-5) << "t=" << p.t;
}

TEST_F(ActionTiming, EasedActionStillEndsOnItsValue) {
    Node* n = addNode();
    n->setScale(0);
    n->runAction(EaseBackOut::create(ScaleTo::create(0.5f, 1.5f)));
    frames(15);
    // Half way the curve is already at about 1.088, which makes the scale about 1.63. A plain
    // ScaleTo would be at 0.75 here.
    EXPECT_GT(n->getScale(), 1.5f * 0.9f);
    frames(15);
    EXPECT_EQ(n->getScale(), 1.5f);
}

TEST_F(ActionTiming, JumpReturnsToTheGroundBetweenHops) {
    Node* n = addNode();
    n->runAction(JumpBy::create(1.0f, Vec2(60, 0), 40, 2));
    frames(15);  // a quarter: top of the first hop
    EXPECT_NEAR(n->getPositionY(), 40, 1e-3);
    frames(15);  // half: landed
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(60, 0));
}

TEST_F(ActionTiming, CardinalSplinePassesThroughItsPoints) {
    Node* n = addNode();
    std::vector<Vec2> pts{{0, 0}, {100, 100}, {200, 0}};
    n->runAction(CardinalSplineTo::create(1.0f, pts, 0.5f));
    // Three points make two equal stretches, so half the time lands on the middle point.
    frames(30);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 100, 1e-3);
    frames(30);
    EXPECT_EQ(n->getPosition(), Vec2(200, 0));
}

TEST_F(ActionTiming, FadeTintBlinkEndStates) {
    Node* n = addNode();
    // The fade ends in frame 12, the tint in frame 24 and the blinking in frame 48. Hide takes no
    // time, so it acts in frame 48 as well.
    n->runAction(Sequence::create(FadeTo::create(0.2f, 100), TintTo::create(0.2f, 10, 20, 30),
                                  Blink::create(0.4f, 4), Hide::create()));
    frames(12);
    EXPECT_EQ(n->getOpacity(), 100);
    frames(12);
    EXPECT_EQ(n->getColor(), Color3B(10, 20, 30));
    frames(12);
    EXPECT_TRUE(n->isVisible());  // restored after blinking, then hidden
    frames(12);
    EXPECT_FALSE(n->isVisible());
}

}  // namespace
