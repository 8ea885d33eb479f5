/*
 * Checks timelines at three levels: the value of a single track at a given frame, a TimelineAction
 * playing a whole layout on live nodes, and the timeline as read from a file. The value tests
 * build tracks by hand and need no engine. The playback tests share a fixture that writes a
 * penguin layout to an asset directory, loads it and puts it on the scene; they then run an action
 * on the layout's root and step the engine with frames. Since the tracks are mostly linear over 60
 * frames, the expected numbers can be worked out from the count of frames stepped.
 */
#include <cmath>
#include <string>

#include "../support/AssetDir.h"
#include "EngineFixture.h"
#include "engine/actions/Easing.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutTimeline.h"
#include "engine/layout/TimelineAction.h"

using namespace engine;
using enginetest::AssetDir;
using enginetest::layoutText;

namespace {

using Key = LayoutTimeline::Key;
using Track = LayoutTimeline::Track;
using Ease = LayoutTimeline::Ease;
using Prop = LayoutTimeline::Property;

// Sets y to the negative of x, so one number per key tests both components, and mixing them up or
// dropping y shows as a wrong sign or value.
Key key(int frame, float x, Ease e = Ease::Linear) {
    Key k;
    k.frame = frame;
    k.value.x = x;
    k.value.y = -x;
    k.ease = e;
    return k;
}

// The expected number is for x; y must come out as its negative. The ease is that of the first
// key, which shapes the segment from frame 10 to 30.
struct ValueCase {
    const char* what;
    Ease ease;
    double frame;
    float expected;
};

TEST(LayoutTimelineValues, NumbersFollowTheCurveOfTheKeyTheyLeave) {
    // Keys at 10 (value 0) and 30 (value 100); the second segment to 40 (value 50) is linear.
    const ValueCase cases[] = {
        {"before the first key holds it", Ease::Linear, 0, 0},
        {"on the first key", Ease::Linear, 10, 0},
        {"linear midway", Ease::Linear, 20, 50},
        {"linear a quarter in", Ease::Linear, 15, 25},
        {"sine in midway", Ease::SineIn, 20, 100 * easing::sineIn(0.5f)},
        {"sine out midway", Ease::SineOut, 20, 100 * easing::sineOut(0.5f)},
        {"sine in-out a quarter in", Ease::SineInOut, 15, 100 * easing::sineInOut(0.25f)},
        {"back in dips below the start", Ease::BackIn, 14, 100 * easing::backIn(0.2f)},
        {"back out overshoots the end", Ease::BackOut, 26, 100 * easing::backOut(0.8f)},
        {"on the middle key", Ease::BackOut, 30, 100},
        {"the next segment has its own curve", Ease::SineIn, 35, 75},
        {"after the last key holds it", Ease::SineIn, 99, 50},
    };
    for (const ValueCase& c : cases) {
        Track t;
        t.property = Prop::Rotation;
        t.keys = {key(10, 0, c.ease), key(30, 100), key(40, 50)};
        LayoutTimeline::Value v = LayoutTimeline::valueAt(t, c.frame);
        EXPECT_NEAR(v.x, c.expected, 1e-3) << c.what;
        EXPECT_NEAR(v.y, -c.expected, 1e-3) << c.what;
    }
    // If the back curves stayed within 0 and 1, the two cases above would pass without proving
    // that values may leave the range between their keys.
    EXPECT_LT(100 * easing::backIn(0.2f), 0);    // the table means what it says
    EXPECT_GT(100 * easing::backOut(0.8f), 100);
}

TEST(LayoutTimelineValues, VisibilityAndPicturesSwitchOnTheirKeyFrame) {
    // These properties cannot be blended, so the value is that of the latest key reached and holds
    // until the next one.
    Track vis;
    vis.property = Prop::Visible;
    vis.keys.resize(3);
    vis.keys[0].frame = 0;
    vis.keys[0].value.flag = true;
    vis.keys[1].frame = 18;
    vis.keys[1].value.flag = false;
    vis.keys[2].frame = 24;
    vis.keys[2].value.flag = true;
    EXPECT_TRUE(LayoutTimeline::valueAt(vis, 17.5).flag);
    // 18 frames of 1/60 s summed in floating point fall just short of 18.
    EXPECT_FALSE(LayoutTimeline::valueAt(vis, 17.99999).flag);
    // Bounds the tolerance more tightly: a tenth of a frame early is still too early.
    EXPECT_FALSE(LayoutTimeline::valueAt(vis, 23.9).flag);
    EXPECT_TRUE(LayoutTimeline::valueAt(vis, 24).flag);

    Track pic;
    pic.property = Prop::Picture;
    pic.keys.resize(2);
    pic.keys[0].frame = 5;
    pic.keys[0].value.text = "a.png";
    pic.keys[1].frame = 10;
    pic.keys[1].value.text = "b.png";
    // Before the first key at frame 5 its value already holds, as it does for numbers.
    EXPECT_EQ(LayoutTimeline::valueAt(pic, 0).text, "a.png");
    EXPECT_EQ(LayoutTimeline::valueAt(pic, 9.5).text, "a.png");
    EXPECT_EQ(LayoutTimeline::valueAt(pic, 10).text, "b.png");
}

// A penguin that waddles over 60 frames and blinks in frames 40..46; the
// "blink" animation covers frames 36..48.
const char* kPenguin = R"(
    {"name": "penguin", "position": [100, 100], "children": [
        {"name": "eye", "id": "lid", "visible": false},
        {"name": "eye", "id": "other-lid", "visible": false}]},
    {"name": "penguin", "position": [500, 100]}
)";
// Handy numbers for the tests: at frame f the penguin's x is 100 + f and its y is 100 + f / 2, and
// opacity falls from 255 by 200 over the 60 frames. The lid shows from frame 40 and is hidden
// again at 46. "still" starts and ends on the same frame, a range of length 0. Changing a key here
// shifts the numbers expected in the playback tests.
const char* kPenguinTimeline = R"({
    "length": 60,
    "animations": {"blink": [36, 48], "still": [10, 10]},
    "tracks": [
        {"node": "penguin", "property": "position",
         "keys": [{"frame": 0, "value": [100, 100]}, {"frame": 60, "value": [160, 130]}]},
        {"node": "penguin", "property": "rotation",
         "keys": [{"frame": 0, "value": -10, "ease": "sineInOut"}, {"frame": 30, "value": 10, "ease": "sineInOut"},
                  {"frame": 60, "value": -10}]},
        {"id": "lid", "property": "visible",
         "keys": [{"frame": 0, "value": false}, {"frame": 40, "value": true}, {"frame": 46, "value": false}]},
        {"node": "penguin", "property": "opacity", "keys": [{"frame": 0, "value": 255}, {"frame": 60, "value": 55}]},
        {"node": "penguin", "property": "scale", "keys": [{"frame": 0, "value": 1}, {"frame": 60, "value": [2, 3]}]}
    ]})";

// Plays the penguin layout on a scene. The node pointers are plain observers into the tree under
// root, so a test that removes a node must not use its pointer afterwards.
class TimelinePlayback : public enginetest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        assets = std::make_unique<AssetDir>();
        // The file has to exist before the load below, and it stays for the whole test because
        // createTimelineAction names it again.
        assets->write("penguin.csb", layoutText(kPenguin, kPenguinTimeline));
        root = LayoutReader::load("penguin.csb");
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with null
        // nodes.
        ASSERT_NE(root, nullptr);
        scene->addChild(root);
        penguin = root->getChildByName("penguin");
        lid = penguin->getChildren()[0];
        otherLid = penguin->getChildren()[1];
        // Taken by position because both penguins have the same name and getChildByName finds the
        // first.
        second = root->getChildren()[1];
    }
    // Undoes SetUp in reverse: the engine is torn down while the asset directory still exists, and
    // the directory goes last.
    void TearDown() override {
        EngineFixture::TearDown();
        assets.reset();
    }
    // Starts the action on root, the node its track paths are relative to. Tests that must call
    // play before the start create the action themselves.
    TimelineAction* run(bool loop) {
        TimelineAction* a = LayoutReader::createTimelineAction("penguin.csb", loop);
        root->runAction(a);
        return a;
    }

    std::unique_ptr<AssetDir> assets;
    Node* root = nullptr;
    Node* penguin = nullptr;
    Node* lid = nullptr;
    Node* otherLid = nullptr;
    Node* second = nullptr;
};

TEST_F(TimelinePlayback, FrameZeroShowsAtOnceAndOnceStopsOnTheLastFrame) {
    // Moves the penguin off its first key, so the check below proves that runAction applies frame
    // 0 without waiting for a step.
    penguin->setPosition(0, 0);
    TimelineAction* a = run(false);
    EXPECT_EQ(a->getTag(), TimelineAction::kTag);
    EXPECT_EQ(penguin->getPosition(), Vec2(100, 100));
    EXPECT_FLOAT_EQ(penguin->getRotation(), -10);
    // Halfway: x is 100 + 30, y is 100 + 15, opacity is 255 - 100 = 155, and rotation is exactly
    // on its middle key.
    frames(30);
    EXPECT_NEAR(penguin->getPositionX(), 130, 1e-3);
    EXPECT_NEAR(penguin->getPositionY(), 115, 1e-3);
    EXPECT_NEAR(penguin->getRotation(), 10, 1e-3);
    EXPECT_EQ(penguin->getOpacity(), 155);
    // That makes 59 frames, so the action must still be running; the next step reaches 60 and ends
    // it.
    frames(29);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(penguin->getPosition(), Vec2(160, 130));
    EXPECT_EQ(penguin->getScaleX(), 2);
    EXPECT_EQ(penguin->getScaleY(), 3);
    EXPECT_EQ(penguin->getOpacity(), 55);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    // Once finished, the action leaves the nodes as the last frame set them.
    frames(10);
    EXPECT_EQ(penguin->getPosition(), Vec2(160, 130));
}

TEST_F(TimelinePlayback, TracksFindTheirNodeByIdAmongSameNamedSiblings) {
    run(false);
    // One frame short of the key at 40, so the next step is what shows the lid; six more reach the
    // key at 46 that hides it.
    frames(39);
    EXPECT_FALSE(lid->isVisible());
    frames(1);
    EXPECT_TRUE(lid->isVisible());
    EXPECT_FALSE(otherLid->isVisible());  // same name, not keyed
    frames(6);
    EXPECT_FALSE(lid->isVisible());
    // The path "penguin" means the first penguin in the file, not the second.
    EXPECT_EQ(second->getPosition(), Vec2(500, 100));
}

TEST_F(TimelinePlayback, ALoopWrapsAndKeepsItsPeriod) {
    TimelineAction* a = run(true);
    frames(60);
    EXPECT_EQ(penguin->getPosition(), Vec2(100, 100));  // frame 60 is frame 0 of the next round
    frames(15);
    EXPECT_NEAR(penguin->getPositionX(), 115, 1e-3);
    // Adds 3000 frames, exactly 50 rounds, so the position must be back at frame 15. Time lost or
    // gained at each wrap would add up here; the wider tolerance leaves room for rounding alone.
    for (int round = 0; round < 50; ++round) frames(60);
    EXPECT_NEAR(penguin->getPositionX(), 115, 1e-2);
    EXPECT_NEAR(a->getCurrentFrame(), 15, 1e-2);
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
}

TEST_F(TimelinePlayback, PlayingANamedAnimationRunsOnlyItsRange) {
    TimelineAction* a = run(true);
    frames(5);
    // Replaces both the range and the looping given at the start, so the action now ends by itself
    // after frame 48.
    ASSERT_TRUE(a->play("blink", false));
    // The range's first frame shows at once.
    EXPECT_NEAR(penguin->getPositionX(), 136, 1e-3);
    EXPECT_FALSE(lid->isVisible());
    // Frames count from 36: four steps reach 40, where the lid shows, and eight more reach 48,
    // past the key that hides it and at x = 148.
    frames(4);
    EXPECT_TRUE(lid->isVisible());
    frames(8);
    EXPECT_FALSE(lid->isVisible());
    EXPECT_NEAR(penguin->getPositionX(), 148, 1e-3);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelinePlayback, ALoopingRangeRepeatsWithinItself) {
    TimelineAction* a = run(false);
    ASSERT_TRUE(a->play("blink", true));
    // The range is 12 frames long, so 200 steps wrap it 16 times. The action was created without
    // looping; had play not switched that on, it would have ended after the first round.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        ASSERT_GE(a->getCurrentFrame(), 36 - 1e-6);
        ASSERT_LE(a->getCurrentFrame(), 48 + 1e-6);
    }
    EXPECT_EQ(root->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(a->isLooping());
}

TEST_F(TimelinePlayback, PlayBeforeRunningPicksTheRangeItStartsFrom) {
    TimelineAction* a = LayoutReader::createTimelineAction("penguin.csb", false);
    // The range survives the start: runAction shows frame 36, x = 136, and not frame 0.
    ASSERT_TRUE(a->play("blink", false));
    root->runAction(a);
    EXPECT_NEAR(penguin->getPositionX(), 136, 1e-3);
}

TEST_F(TimelinePlayback, UnknownAnimationsChangeNothing) {
    TimelineAction* a = run(true);
    frames(10);
    // The refused call must not apply its loop argument either, which is why it passes false to a
    // looping action.
    EXPECT_FALSE(a->play("wave", false));
    EXPECT_EQ(a->getStartFrame(), 0);
    EXPECT_EQ(a->getEndFrame(), 60);
    EXPECT_TRUE(a->isLooping());
    EXPECT_NEAR(a->getCurrentFrame(), 10, 1e-3);
}

TEST_F(TimelinePlayback, AStillRangeHoldsOneFrame) {
    TimelineAction* a = run(true);
    // With length 0 there is no period to wrap by, so looping means holding frame 10, where x is
    // 110. Without looping the same range is over by the next step.
    ASSERT_TRUE(a->play("still", true));
    frames(30);
    EXPECT_NEAR(penguin->getPositionX(), 110, 1e-3);
    EXPECT_TRUE(a->play("still", false));
    frames(1);
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
}

TEST_F(TimelinePlayback, ASecondCopyOfTheLayoutPlaysOnItsOwnNodes) {
    Node* copy = LayoutReader::load("penguin.csb");
    ASSERT_NE(copy, nullptr);
    scene->addChild(copy);
    // Both actions come from the same file, yet each finds its nodes under the node it runs on.
    // Stopping the copy at frame 20 leaves it at 120 while the first goes on to 140.
    run(false);
    copy->runAction(LayoutReader::createTimelineAction("penguin.csb", false));
    frames(20);
    EXPECT_NEAR(copy->getChildByName("penguin")->getPositionX(), 120, 1e-3);
    copy->stopAllActions();
    frames(20);
    EXPECT_NEAR(penguin->getPositionX(), 140, 1e-3);
    EXPECT_NEAR(copy->getChildByName("penguin")->getPositionX(), 120, 1e-3);
}

TEST_F(TimelinePlayback, ANodeRemovedMidPlayIsLeftAloneSafely) {
    run(false);
    frames(10);
    // Takes the lids along, so tracks for all three nodes lose their target. The action still runs
    // its length and ends: 10 + 60 steps are more than the 60 it needs. The child left under root
    // is the second penguin.
    penguin->removeFromParent();
    frames(60);  // the sanitizers catch any touch of freed memory
    EXPECT_EQ(root->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(TimelinePlayback, MissingNodesAreSkipped) {
    Node* stranger = Node::create();
    scene->addChild(stranger);
    // This node has no children, so none of the tracks finds a target; the action must still last
    // its 60 frames and end, and must not move the node it runs on.
    stranger->runAction(LayoutReader::createTimelineAction("penguin.csb", false));
    frames(61);
    EXPECT_EQ(stranger->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stranger->getPosition(), Vec2(0, 0));
}

TEST_F(TimelinePlayback, WaitsWhileItsLayoutIsOffTheScene) {
    Node* copy = LayoutReader::load("penguin.csb");
    ASSERT_NE(copy, nullptr);
    copy->runAction(LayoutReader::createTimelineAction("penguin.csb", false));
    // Frame 0 is applied on runAction even off the scene; it is the steps after it that do not
    // count.
    EXPECT_EQ(copy->getChildByName("penguin")->getPosition(), Vec2(100, 100));
    frames(30);
    EXPECT_EQ(copy->getChildByName("penguin")->getPosition(), Vec2(100, 100));
    scene->addChild(copy);
    frames(30);
    // 130 and not 160: the 30 frames spent off the scene were not caught up, and playback went on
    // from frame 0.
    EXPECT_NEAR(copy->getChildByName("penguin")->getPositionX(), 130, 1e-3);
}

class LayoutTimelineFile : public enginetest::EngineFixture {};

TEST_F(LayoutTimelineFile, AFileWithoutATimelineHasAnEmptyOne) {
    AssetDir assets;
    assets.write("still.csb", layoutText(R"({"name": "x"})"));
    LayoutTimeline* tl = LayoutReader::loadTimeline("still.csb");
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->getLength(), 0);
    EXPECT_TRUE(tl->getTracks().empty());
    EXPECT_TRUE(tl->getAnimationNames().empty());
    // Loading again gives the same object, so a timeline is shared between callers, also when it
    // is empty.
    EXPECT_EQ(tl, LayoutReader::loadTimeline("still.csb"));
}

TEST_F(LayoutTimelineFile, ReadsTracksAndAnimations) {
    AssetDir assets;
    assets.write("penguin.csb", layoutText(kPenguin, kPenguinTimeline));
    LayoutTimeline* tl = LayoutReader::loadTimeline("penguin.csb");
    ASSERT_NE(tl, nullptr);
    EXPECT_EQ(tl->getLength(), 60);
    EXPECT_EQ(tl->getAnimationNames(), (std::vector<std::string>{"blink", "still"}));
    ASSERT_NE(tl->findAnimation("blink"), nullptr);
    EXPECT_EQ(tl->findAnimation("blink")->start, 36);
    EXPECT_EQ(tl->findAnimation("blink")->end, 48);
    EXPECT_EQ(tl->findAnimation("nope"), nullptr);
    // Fatal, since the checks below index into the tracks.
    ASSERT_EQ(tl->getTracks().size(), 5u);
    // The file addresses this track by the id "lid"; reading turns it into a path, so playback
    // needs no ids. Both eyes have the same name, and the 0 picks the first.
    EXPECT_EQ(tl->getTracks()[2].path, (LayoutPath{{"penguin", 0}, {"eye", 0}}));
    EXPECT_EQ(tl->getTracks()[1].keys[0].ease, Ease::SineInOut);
    // A scale written as the single number 1 fills x and y alike, while [2, 3] keeps them apart.
    EXPECT_EQ(tl->getTracks()[4].keys[0].value.y, 1);
    EXPECT_EQ(tl->getTracks()[4].keys[1].value.y, 3);
}

}  // namespace
