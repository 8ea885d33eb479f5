// Motion streaks: when points are laid down, how they age out, what is drawn.
#include <string>

#include "FxSupport.h"
#include "engine/fx/MotionStreak.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using fxtest::FxFixture;
using fxtest::RecordingRenderer;

namespace {

// Fixture for the streak tests. It builds on FxFixture, which supplies the scene, the frame
// stepping and the failure count used below.
class Streak : public FxFixture {
protected:
    // Puts an untextured streak into the scene, so that running frames updates it and a render
    // reaches it. The draw and picture tests call create themselves because they need a texture or
    // a null result.
    MotionStreak* add(float fade, float minSeg, float width = 10) {
        MotionStreak* s = MotionStreak::create(fade, minSeg, width, Color3B(255, 200, 100), nullptr);
        scene->addChild(s);
        return s;
    }
};

struct SegmentCase {
    float step;       // distance moved each frame
    int moves;        // frames moved
    // Includes the point laid down before the first move, so a streak that never moves still
    // expects 1.
    std::size_t expected;
};

// googletest finds this overload by argument type and uses it to describe a failing case in words
// instead of raw bytes.
void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.moves << " moves of " << c.step; }

class StreakSegments : public Streak, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(StreakSegments, PointsOnlyPastTheMinimumSegment) {
    const SegmentCase& c = GetParam();
    MotionStreak* s = add(10, 5);
    s->setPosition(100, 100);
    // Lays the first point at (100, 100). Later distances are measured from there, so this frame
    // has to run before the moves start.
    frames(1);
    for (int i = 0; i < c.moves; ++i) {
        s->setPosition(s->getPosition() + Vec2(c.step, 0));
        frames(1);
    }
    EXPECT_EQ(s->getPointCount(), c.expected);
    // Starts at 1 because a point is compared with the one before it; a lone point skips the loop.
    // The small slack absorbs float rounding when steps add up to exactly 5.
    for (std::size_t i = 1; i < s->getPoints().size(); ++i)
        EXPECT_GE(s->getPoints()[i].pos.distance(s->getPoints()[i - 1].pos), 5 - 1e-4);
}

// Creeping by 1 for 20 frames ends at x 120 with points at 100, 105, 110, 115 and 120, hence 5.
// Steps of 40 give 3 new points plus the first, so long gaps are not filled in.
INSTANTIATE_TEST_SUITE_P(Table, StreakSegments,
                         ::testing::Values(SegmentCase{0, 10, 1},   // standing still
                                           SegmentCase{3, 1, 1},    // short of a segment
                                           SegmentCase{3, 2, 2},    // 6 from the first point
                                           SegmentCase{5, 4, 5},    // exactly a segment each frame
                                           SegmentCase{1, 20, 5},   // creeping: every fifth frame
                                           SegmentCase{40, 3, 4}),  // fast moves add one point each
                         [](const ::testing::TestParamInfo<SegmentCase>& i) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique. The cast drops any fraction, so steps 3 and 3.5 with
                             // equal moves would clash.
                             return "step" + std::to_string(static_cast<int>(i.param.step)) + "_moves" +
                                    std::to_string(i.param.moves);
                         });

TEST_F(Streak, PointsDropAfterTheFadeTime) {
    // A point every other frame, so no check sits on a frame boundary.
    MotionStreak* s = add(0.5f, 1);
    // Points land on frames 1, 3, 5 and so on up to 19, at x 0 to 90, and 20 frames have run when
    // the loop ends.
    for (int i = 0; i < 10; ++i) {
        s->setPosition(10.0f * i, 0);
        frames(2);
    }
    ASSERT_EQ(s->getPointCount(), 10u);
    frames(10);  // the oldest is 29 frames old, still under half a second
    EXPECT_EQ(s->getPointCount(), 10u);
    // The first point is now 31 frames old and past the half second, while the second, laid on
    // frame 3, is only 29 frames old and stays.
    frames(2);
    EXPECT_EQ(s->getPointCount(), 9u) << "the first point aged out";
    EXPECT_EQ(s->getPoints().front().pos, Vec2(10, 0));
    // Frame 62 in all. The point laid on frame 19 would be 43 frames old by now, so the one left
    // at x 90 was laid anew after that one expired; the age check below tells the two apart.
    frames(30);
    ASSERT_EQ(s->getPointCount(), 1u) << "only a fresh point where the node stands";
    EXPECT_EQ(s->getPoints()[0].pos, Vec2(90, 0));
    EXPECT_LT(s->getPoints()[0].age, 0.5f);
}

TEST_F(Streak, ResetForgetsTheTrail) {
    MotionStreak* s = add(1, 1);
    for (int i = 0; i < 5; ++i) {
        s->setPosition(0, 10.0f * i);
        frames(1);
    }
    ASSERT_EQ(s->getPointCount(), 5u);
    s->reset();
    // Read before another frame runs, so reset itself has to empty the list.
    EXPECT_EQ(s->getPointCount(), 0u);
    // The node has not moved, yet a point appears: with no earlier point to measure from, the
    // minimum segment does not apply.
    frames(1);
    ASSERT_EQ(s->getPointCount(), 1u);
    EXPECT_EQ(s->getPoints()[0].pos, Vec2(0, 40));
}

TEST_F(Streak, DrawsAStripThatFadesToTheTail) {
    Image* img = Image::create(4, 4);
    Texture2D* tex = Texture2D::createWithImage(img);
    MotionStreak* s = MotionStreak::create(1, 1, 10, Color3B(255, 200, 100), tex);
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s->getClassName(), "MotionStreak");
    scene->addChild(s);
    // Moves of 20 are well past the minimum segment of 1, so the four frames leave points at x
    // 100, 120, 140 and 160.
    for (int i = 0; i < 4; ++i) {
        s->setPosition(100.0f + 20 * i, 50);
        frames(1);
    }
    RecordingRenderer r;
    Director::getInstance()->render(&r);
    ASSERT_EQ(r.calls.size(), 1u);
    const auto& call = r.calls[0];
    EXPECT_EQ(call.tex, tex);
    // Two vertices for each of the 4 points make 8, and the 3 stretches between them take two
    // triangles of 3 indices, making 18. Vertices 2i and 2i+1 belong to point i, oldest first.
    ASSERT_EQ(call.vertices.size(), 8u);
    ASSERT_EQ(call.indices.size(), 18u);
    const auto& v = call.vertices;
    // Drawn where the points are, not shifted by the node's own position.
    EXPECT_NEAR(v[0].x, 100, 1e-3);
    EXPECT_NEAR(v[6].x, 160, 1e-3);
    // Horizontal ribbon: the two edges sit half the stroke above and below.
    EXPECT_NEAR(v[2].y, 55, 1e-3);
    // The stroke is 10 wide around y 50, so the edges lie at 55 and 45.
    EXPECT_NEAR(v[3].y, 45, 1e-3);
    EXPECT_EQ(v[0].color.a, 0) << "the tail reaches zero";
    EXPECT_EQ(v[6].color.a, 255) << "the head is solid";
    EXPECT_GT(v[4].color.a, v[2].color.a) << "younger points are more solid";
    EXPECT_EQ(v[6].color.r, 255);
    EXPECT_EQ(v[6].color.g, 200);
    EXPECT_EQ(v[6].color.b, 100);
}

TEST_F(Streak, NothingDrawnWithFewerThanTwoPoints) {
    MotionStreak* s = add(1, 1);
    s->setPosition(5, 5);
    // Three frames on one spot still leave a single point, and a strip needs two. The renderer
    // must then get no call at all, not an empty one.
    frames(3);
    RecordingRenderer r;
    Director::getInstance()->render(&r);
    EXPECT_TRUE(r.calls.empty());
}

TEST_F(Streak, MissingPictureFailsOnce) {
    // The explicit std::string selects loading the picture by path rather than passing a ready
    // texture.
    EXPECT_EQ(MotionStreak::create(1, 1, 10, Color3B::WHITE, std::string("streak.png")), nullptr);
    EXPECT_EQ(failures(), 1u);
    writePicture("streak.png");
    // The file did not exist during the first lookup, so the lookup cache is emptied before trying
    // again.
    FileUtils::getInstance().purgeCache();
    EXPECT_NE(MotionStreak::create(1, 1, 10, Color3B::WHITE, std::string("streak.png")), nullptr);
    EXPECT_EQ(failures(), 1u);
    // Comes after the last failure count, so the test asks only for null here and says nothing
    // about logging.
    EXPECT_EQ(MotionStreak::create(0, 1, 10, Color3B::WHITE, nullptr), nullptr) << "a streak needs a fade time";
}

}  // namespace
