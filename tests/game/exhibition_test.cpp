// The exhibition hall's rules, played by touch: the editing frame's layers,
// sizes, mirror and removal; the list's icons; the girl; the backdrops; the
// camera's zoom.
#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "ExhibitionFixture.h"
#include "OtherWindows.h"
#include "app/ButtonLayer.h"
#include "fx/ParManager.h"

using namespace gametest;

namespace {

// Three stickers side by side, clear of the girl, the tray and the list:
// the lion, the panda and the penguin, placed in that order.
class ExhibitionFrame : public Exhibition {
protected:
    // A fatal assertion leaves just the function it stands in, so a failure in the base set-up
    // comes back here and has to be asked for before the hall is used.
    void SetUp() override {
        Exhibition::SetUp();
        if (HasFatalFailure()) return;
        // Far enough apart that no sticker lies under another's frame.
        hall->addDongWu(7, 430, 480);
        hall->addDongWu(9, 720, 440);
        hall->addDongWu(12, 540, 250);
        seconds(1);
        // The tests below count on this start: 7, 9 and 12 from the bottom up, on layers 0, 1 and
        // 2.
        ASSERT_EQ(drawOrder(), (std::vector<int>{7, 9, 12}));
    }
    // Gives null once the sticker has left the stage, which the removal test uses as its proof.
    Node* sticker(int tag) { return stage()->getChildByTag(tag); }
    // A set keeps equal layers once, so its size falls below the number of stickers as soon as two
    // share a layer.
    bool distinctLayers() {
        std::set<int> z;
        for (Node* s : stickers()) z.insert(s->getLocalZOrder());
        return z.size() == stickers().size();
    }
};

// One row of the layer table. Every row starts from the same fresh stack of 7, 9, 12, because the
// fixture is set up again for each case.
struct LayerCase {
    const char* name;
    int tag;                           // the sticker edited
    std::vector<const char*> buttons;  // pressed in turn
    std::vector<int> order;            // the stickers afterwards, bottom first
    int z;                             // the edited sticker's place
};
// GoogleTest finds this overload through the type's namespace and prints the row's name in
// messages instead of its raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class FrameLayers : public ExhibitionFrame, public ::testing::WithParamInterface<LayerCase> {};

// Several buttons are pressed on one open frame, so a row can push a sticker to an end and then
// press against it. Layers stay packed from 0 upwards, which makes the expected layer the
// sticker's index in the order: sending 7 to the top lowers 9 and 12 to layers 0 and 1 and puts 7
// on 2.
TEST_P(FrameLayers, MovesInTheStackAndTheEndsRefuse) {
    const LayerCase& c = GetParam();
    touchSticker(sticker(c.tag));
    ASSERT_NE(frame(), nullptr);
    for (const char* b : c.buttons) pressButton(b);
    EXPECT_EQ(drawOrder(), c.order);
    EXPECT_EQ(sticker(c.tag)->getLocalZOrder(), c.z);
    EXPECT_TRUE(distinctLayers()) << "two stickers on one layer";
    EXPECT_NE(frame(), nullptr) << "the frame stays open for more";
}

const LayerCase kLayerCases[] = {
    {"up_from_the_bottom", 7, {"shangceng"}, {9, 7, 12}, 1},
    {"up_on_the_top_refuses", 12, {"shangceng"}, {7, 9, 12}, 2},
    {"down_from_the_top", 12, {"xiaceng"}, {7, 12, 9}, 1},
    {"down_on_the_bottom_refuses", 7, {"xiaceng"}, {7, 9, 12}, 0},
    {"to_the_bottom_then_down_refuses", 9, {"diceng", "xiaceng"}, {9, 7, 12}, 0},
    {"to_the_top", 7, {"dingceng"}, {9, 12, 7}, 2},
    {"to_the_top_then_up_refuses", 9, {"dingceng", "shangceng"}, {7, 12, 9}, 2},
    {"to_the_bottom", 12, {"diceng"}, {12, 7, 9}, 0},
    {"to_the_bottom_then_up_again", 12, {"diceng", "shangceng"}, {7, 12, 9}, 1},
};
// The row names become part of the test names, so they must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stack, FrameLayers, ::testing::ValuesIn(kLayerCases),
                         [](const ::testing::TestParamInfo<LayerCase>& row) { return std::string(row.param.name); });

// The sign of scaleX tells which way the sticker faces and its magnitude tells the size; scaleY
// takes the magnitude alone, so a mirrored sticker is not upside down.
struct SizeCase {
    const char* name;
    float scaleX;  // negative: mirrored
    const char* button;
    float expectX;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class FrameSizes : public ExhibitionFrame, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FrameSizes, GrowAndShrinkStayBetweenHalfAndOneAndAHalf) {
    const SizeCase& c = GetParam();
    Node* lion = sticker(7);
    // Both scales are set before the frame opens, so the press starts from the row's size and
    // facing.
    lion->setScaleX(c.scaleX);
    lion->setScaleY(std::fabs(c.scaleX));
    touchSticker(lion);
    pressButton(c.button);
    EXPECT_FLOAT_EQ(lion->getScaleX(), c.expectX);
    EXPECT_FLOAT_EQ(lion->getScaleY(), std::fabs(c.expectX));
}

// A press changes the magnitude by 0.1 and stops at the limit: 1.45 + 0.1 would be 1.55 and
// becomes 1.5, 0.55 - 0.1 would be 0.45 and becomes 0.5. With a negative scale the same steps
// apply to the magnitude, so growing from -1.45 gives -1.5.
const SizeCase kSizeCases[] = {
    {"bigger_from_1_45_stops_at_1_5", 1.45f, "fangda", 1.5f},
    {"bigger_at_1_5_stays", 1.5f, "fangda", 1.5f},
    {"bigger_from_1", 1.0f, "fangda", 1.1f},
    {"smaller_from_0_55_stops_at_0_5", 0.55f, "suoxiao", 0.5f},
    {"smaller_at_0_5_stays", 0.5f, "suoxiao", 0.5f},
    {"smaller_from_1", 1.0f, "suoxiao", 0.9f},
    // A turned-round sticker keeps facing its way while its size changes.
    {"turned_bigger_from_1_45", -1.45f, "fangda", -1.5f},
    {"turned_smaller_from_0_55", -0.55f, "suoxiao", -0.5f},
};
INSTANTIATE_TEST_SUITE_P(Size, FrameSizes, ::testing::ValuesIn(kSizeCases),
                         [](const ::testing::TestParamInfo<SizeCase>& row) { return std::string(row.param.name); });

TEST_F(ExhibitionFrame, TurnsRoundAndBackAndTakesAStickerAwayClosingTheGap) {
    touchSticker(sticker(9));
    // The panda's frame reaches over the list: its buttons there are the
    // frame's, not the list's icons under them.
    ASSERT_TRUE(listArea().containsPoint(centreOf(frame()->getUINode()->getChildByName("fanzhuan"))));
    // Turning round flips the sign of scaleX, so a second press restores the first value.
    pressButton("fanzhuan");
    EXPECT_FLOAT_EQ(sticker(9)->getScaleX(), -1);
    pressButton("fanzhuan");
    EXPECT_FLOAT_EQ(sticker(9)->getScaleX(), 1);
    pressButton("shanchu");
    EXPECT_EQ(sticker(9), nullptr);
    EXPECT_EQ(drawOrder(), (std::vector<int>{7, 12}));
    EXPECT_EQ(sticker(7)->getLocalZOrder(), 0);
    EXPECT_EQ(sticker(12)->getLocalZOrder(), 1) << "the one above moved down into the gap";
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(framesOnScreen().empty());
    // The next sticker goes on top of what is left.
    hall->addDongWu(1, 300, 600);
    // Closing the gap left 7 and 12 on layers 0 and 1, so 2 is free for the newcomer. Had 12 kept
    // its old layer 2, the two would share it.
    EXPECT_EQ(stage()->getChildByTag(1)->getLocalZOrder(), 2);
}

TEST_F(ExhibitionFrame, ASecondStickerClosesTheFirstFrameAndTheEmptyStageClosesAny) {
    touchSticker(sticker(7));
    // The reference keeps the first frame alive after it leaves the screen, so its parent can
    // still be read further down.
    RefPtr<OperateView> first(frame());
    ASSERT_NE(first.get(), nullptr);
    EXPECT_EQ(first->getZhuangShi(), sticker(7));
    EXPECT_EQ(first->getPosition(), ParManager::worldPositionOf(sticker(7)));
    touchSticker(sticker(9));
    EXPECT_EQ(first->getParent(), nullptr) << "the first frame is gone";
    ASSERT_EQ(framesOnScreen().size(), 1u);
    EXPECT_EQ(framesOnScreen()[0], frame());
    EXPECT_EQ(frame()->getZhuangShi(), sticker(9));
    EXPECT_EQ(frame()->getPosition(), ParManager::worldPositionOf(sticker(9)));
    shot("exhibition-frame");
    tap({800, 650});  // nothing there but the wall
    EXPECT_EQ(frame(), nullptr);
    EXPECT_TRUE(framesOnScreen().empty());
    // A touch on the list is a touch outside the frame too, and goes on to
    // the list.
    touchSticker(sticker(12));
    // Makes sure a frame is open before the list is touched; without one, the null check after the
    // tap would prove nothing.
    ASSERT_NE(frame(), nullptr);
    tap(centreOf(icon(1)));
    EXPECT_EQ(frame(), nullptr);
    EXPECT_EQ(stickers().size(), 4u) << "the tapped icon placed its animal";
}

TEST_F(ExhibitionFrame, ADraggedStickerMovesWithTheFingerAndTheFrameGoesWithIt) {
    Node* panda = sticker(9);
    const Vec2 was = panda->getPosition();
    // No frame is open yet: this one gesture has to move the sticker and open the frame on it.
    drag(centreOf(panda), centreOf(panda) + Vec2(90, -60));
    EXPECT_EQ(panda->getPosition(), was + Vec2(90, -60));
    ASSERT_NE(frame(), nullptr);
    EXPECT_EQ(frame()->getZhuangShi(), panda);
    EXPECT_EQ(frame()->getPosition(), ParManager::worldPositionOf(panda));
}

// A sticker taken by the finger to an edge or a corner of the window: the
// frame's whole ring of buttons stays inside the window, right of the HUD's
// column and off the next button (watched through a whole pulse), and each
// button still works. In the middle the ring sits round the sticker.
struct Place {
    const char* name;
    float x, y;  // shares of the window
};
// Shares are counted from the bottom left with y upwards, so a y of 1 is the top edge.
const Place kPlaces[] = {{"middle", 0.5f, 0.5f}, {"left", 0, 0.5f},     {"right", 1, 0.5f},
                         {"top", 0.5f, 1},       {"bottom", 0.5f, 0},   {"top_left", 0, 1},
                         {"top_right", 1, 1},    {"bottom_left", 0, 0}, {"bottom_right", 1, 0}};
void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }
const Window kFrameWindows[] = {{"Classic1024x768", 1024, 768}, {"Wide1280x720", 1280, 720}, {"Tall768x1024", 768, 1024}};

class FrameAtTheEdge : public Exhibition, public ::testing::WithParamInterface<std::tuple<Window, Place>> {
protected:
    // The window comes from the test's parameter, so each window and place pair is played on a
    // stage of its own.
    Size winSize() const override { return {std::get<0>(GetParam()).w, std::get<0>(GetParam()).h}; }
};

TEST_P(FrameAtTheEdge, EveryButtonOfTheRingStaysWholeOnScreenAndOffTheHud) {
    const auto& [window, place] = GetParam();
    const Vec2 middle(window.w / 2, window.h / 2);
    // The window's middle is converted first, because the stage has its own scale and origin and a
    // sticker's position is given in the stage's space.
    hall->addDongWu(9, stage()->convertToNodeSpace(middle).x, stage()->convertToNodeSpace(middle).y);
    seconds(1);
    Node* panda = stage()->getChildByTag(9);
    ASSERT_NE(panda, nullptr);
    // The finger's last point is a pixel inside the window.
    const Vec2 to(std::clamp(place.x * window.w, 1.0f, window.w - 1), std::clamp(place.y * window.h, 1.0f, window.h - 1));
    drag(centreOf(panda), to, 10);
    ASSERT_NE(frame(), nullptr);
    ASSERT_EQ(frame()->getZhuangShi(), panda);
    // The frame itself stays at the sticker even at an edge. What moves to keep the buttons in
    // view is the UI node inside it, whose origin is compared with the sticker in the middle case.
    EXPECT_EQ(frame()->getPosition(), ParManager::worldPositionOf(panda));
    if (std::string(place.name) == "middle") {
        EXPECT_EQ(frame()->getUINode()->convertToWorldSpace(Vec2(0, 0)), ParManager::worldPositionOf(panda))
            << "room enough: the ring sits round the sticker";
    }

    const float column = ButtonLayer::getInstance()->getColumnRight();
    ASSERT_GT(column, 0) << "the hall has the HUD's column";
    Node* next = ButtonLayer::getInstance()->getItem("next");
    ASSERT_TRUE(next && next->isVisible()) << "the hall shows the next button";
    const int pulse = 3 * 60;
    for (int f = 0; f < pulse; f += 5) {
        // Read again at each step, because the pulse changes the button's box while the loop runs.
        // Steps of 5 over 180 frames give 36 samples.
        const Rect nextBox = NodePath::worldBoundingBox(next);
        for (Node* b : frame()->getUINode()->getChildren()) {
            const Rect box = NodePath::worldBoundingBox(b);
            // The window's edges and the HUD's column are checked on the first pass; later passes
            // repeat just the overlap with the pulsing button.
            if (f == 0) {
                EXPECT_TRUE(box.getMinX() >= 0 && box.getMinY() >= 0 && box.getMaxX() <= window.w && box.getMaxY() <= window.h)
                    << b->getName() << " from " << box.getMinX() << "," << box.getMinY() << " to " << box.getMaxX() << ","
                    << box.getMaxY();
                EXPECT_GT(box.getMinX(), column) << b->getName() << " under the HUD's column";
            }
            EXPECT_FALSE(box.intersectsRect(nextBox)) << b->getName() << " over the next button, frame " << f;
        }
        // Stops at the first bad sample, so that one misplaced button does not report the same
        // failure for the rest of the pulse.
        if (HasFailure()) break;
        frames(5);
    }
    shot(std::string("exhibition-frame-") + window.name + "-" + place.name);
    // Every button is the frame's where it shows: the last ones pressed
    // take the sticker away.
    for (const char* b : {"fanzhuan", "fangda", "suoxiao", "shangceng", "xiaceng", "dingceng", "diceng"})
        ASSERT_NO_FATAL_FAILURE(pressButton(b));
    // One turn gives the minus sign, and growing to 1.1 then shrinking again brings the magnitude
    // back to 1.
    EXPECT_FLOAT_EQ(panda->getScaleX(), -1) << "turned round";
    // Pressed last because it removes the sticker and closes the frame. After it the test asks the
    // stage what is left and no longer uses the panda's pointer.
    ASSERT_NO_FATAL_FAILURE(pressButton("shanchu"));
    EXPECT_TRUE(stickers().empty());
}

// Three windows times nine places make 27 tests, with names such as Classic1024x768_top_left.
INSTANTIATE_TEST_SUITE_P(Places, FrameAtTheEdge, ::testing::Combine(::testing::ValuesIn(kFrameWindows), ::testing::ValuesIn(kPlaces)),
                         [](const ::testing::TestParamInfo<std::tuple<Window, Place>>& row) {
                             return std::string(std::get<0>(row.param).name) + "_" + std::get<1>(row.param).name;
                         });

// An icon at any opacity but 255 places nothing, tapped or dropped.
struct IconCase {
    const char* name;
    bool drop;  // false: a tap
};
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }
class ExhibitionIcons : public Exhibition, public ::testing::WithParamInterface<IconCase> {};

TEST_P(ExhibitionIcons, OnlyAnIconAtFullOpacityPlacesItsAnimal) {
    const Vec2 lift(560, 430);
    // Does the same job by either way of using an icon. An assertion failing in here ends the
    // lambda, not the test around it.
    auto use = [&](int n) {
        if (GetParam().drop) {
            dragOut(n, lift);
        } else {
            ASSERT_TRUE(showIcon(n));
            tap(centreOf(icon(n)));
            seconds(0.5);
        }
    };
    // 254 is the nearest value below full opacity, so an icon that looks solid to the eye must
    // still be refused.
    icon(2)->setOpacity(254);
    use(2);
    EXPECT_TRUE(stickers().empty()) << "a sticker from an icon at 254";
    icon(2)->setOpacity(255);
    use(2);
    ASSERT_EQ(stickers().size(), 1u);
    Node* alpaca = stickers()[0];
    EXPECT_EQ(alpaca->getTag(), 2);
    EXPECT_EQ(dynamic_cast<Sprite*>(alpaca)->getPicturePath(), "ert_6/ert_dongwu2.png");
    // A dropped animal lands where the finger let go, converted to the stage's space. A tap gives
    // no place, so the animal goes to the middle of the 1024 by 768 stage.
    const Vec2 expected = GetParam().drop ? stage()->convertToNodeSpace(lift) : Vec2(512, 384);
    EXPECT_EQ(alpaca->getPosition(), expected);
    EXPECT_TRUE(icon(2)->isVisible()) << "the icon is back in the list";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The touch events are sent one by one here, because this gesture has to end in a cancel and not
// in a release.
TEST_F(Exhibition, ACancelledDragPlacesNothingAndTheIconComesHome) {
    ASSERT_TRUE(showIcon(3));
    const Vec2 from = centreOf(icon(3));
    input()->touchBegan(0, from);
    frames(1);
    input()->touchMoved(0, from + Vec2(-200, 0));
    frames(1);
    // Shows that the drag had really begun; a cancel before the icon was lifted would leave the
    // stage empty for the wrong reason.
    ASSERT_EQ(list()->getDropNode(), icon(3)) << "lifted";
    input()->touchCancelled(0, from + Vec2(-200, 0));
    seconds(0.5);
    EXPECT_TRUE(stickers().empty());
    EXPECT_TRUE(icon(3)->isVisible());
    EXPECT_EQ(list()->getDropNode(), nullptr);
    // A second full drag of the same icon shows that the cancelled one left no state behind that
    // blocks it.
    dragOut(3, {560, 430});
    EXPECT_EQ(stickers().size(), 1u) << "the next drag places again";
}

const IconCase kIconCases[] = {{"tapped", false}, {"dropped", true}};
INSTANTIATE_TEST_SUITE_P(Ways, ExhibitionIcons, ::testing::ValuesIn(kIconCases),
                         [](const ::testing::TestParamInfo<IconCase>& row) { return std::string(row.param.name); });

// The girl turns round when a touch on her wanders no more than 10 points
// in each direction (whole points); further, she only moves.
struct GirlCase {
    const char* name;
    // The finger's whole path from the girl's centre, which is also how far she is expected to
    // move.
    Vec2 by;
    bool turns;
};
void PrintTo(const GirlCase& c, std::ostream* os) { *os << c.name; }
class ExhibitionGirl : public Exhibition, public ::testing::WithParamInterface<GirlCase> {};

TEST_P(ExhibitionGirl, TurnsOnATapOrAShortDragAndMovesWithTheFinger) {
    Node* girl = hall->getUINode()->getChildByName("girl");
    ASSERT_NE(girl, nullptr);
    // Position and facing are copied before the touch, since the touch changes both on the same
    // node.
    const Vec2 was = girl->getPosition();
    const float facing = girl->getScaleX();
    const Vec2 from = centreOf(girl);
    if (GetParam().by == Vec2(0, 0)) tap(from);
    else drag(from, from + GetParam().by, 4);
    EXPECT_FLOAT_EQ(girl->getScaleX(), GetParam().turns ? -facing : facing);
    // She follows the finger by the full offset in every case, also when the touch is short enough
    // to turn her.
    EXPECT_NEAR(girl->getPosition().x, was.x + GetParam().by.x, 1e-3);
    EXPECT_NEAR(girl->getPosition().y, was.y + GetParam().by.y, 1e-3);
}

// The distance is cut to whole points on each axis: 10.9 counts as 10 and still turns her, while
// 11 on one axis is too far even with 0 on the other.
const GirlCase kGirlCases[] = {
    {"tap", {0, 0}, true},
    {"short_drag", {10, -10}, true},
    {"just_under_eleven", {-10.9f, 10.9f}, true},
    {"eleven_across", {11, 0}, false},
    {"eleven_down", {0, -11}, false},
    {"a_walk", {150, 40}, false},
};
INSTANTIATE_TEST_SUITE_P(Touches, ExhibitionGirl, ::testing::ValuesIn(kGirlCases),
                         [](const ::testing::TestParamInfo<GirlCase>& row) { return std::string(row.param.name); });

TEST_F(Exhibition, EachBackdropReplacesTheOneBefore) {
    const Size win = Director::getInstance()->getWinSize();
    // Indexed by tag - 1: the first backdrop sits at the top middle, the third at the bottom
    // middle, the second and fourth in the centre.
    const Vec2 at[] = {{win.width / 2, win.height}, {win.width / 2, win.height / 2}, {win.width / 2, 0},
                       {win.width / 2, win.height / 2}};
    // Holds the backdrop of the previous round, so its parent can be read after the stage has
    // dropped it. It is null in the first round, where there is nothing to compare.
    RefPtr<Node> before;
    // The closing 1 brings back a backdrop that was shown before, after all the others have
    // replaced it.
    for (int tag : {1, 2, 3, 4, 1}) {
        tap(centreOf(trayTool("lizi", tag)));
        seconds(0.5);
        const std::vector<Node*> shown = backdrops();
        ASSERT_EQ(shown.size(), 1u) << "backdrop " << tag;
        auto* p = dynamic_cast<ParticleSystem*>(shown[0]);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getPosition(), at[tag - 1]) << "backdrop " << tag;
        EXPECT_FLOAT_EQ(p->getScale(), screen::smallScale());
        if (before) {
            EXPECT_EQ(before->getParent(), nullptr) << "the old one is gone";
        }
        before = p;
        if (tag == 2) {
            seconds(2);
            shot("exhibition-stars");
        }
    }
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The camera's zoom at the ends of the knob and the ruler, on windows whose
// fitted scale is 1, less and more.
class ExhibitionCamera : public Exhibition, public ::testing::WithParamInterface<Size> {
protected:
    Size winSize() const override { return GetParam(); }
    // The finger takes a control to a point in the camera layout's space.
    void slide(const char* control, Vec2 layoutPoint) {
        // The goal is given in the camera layout's space and converted, so the same numbers fit
        // every window size.
        Node* c = cameraNode(control);
        drag(centreOf(c), camera()->getUINode()->convertToWorldSpace(layoutPoint), 6);
    }
    // Background and stage start from different fitted scales but gain the same amount, so both
    // are checked against their own base.
    void expectZoom(float z, const char* after) {
        EXPECT_NEAR(hall->getUIBgNode()->getScale(), screen::bigScale() + z, 1e-5) << after;
        EXPECT_NEAR(hall->getUINode()->getScale(), screen::smallScale() + z, 1e-5) << after;
    }
};

// Each step leaves the other control where it was, so the zoom that follows tells which control
// decides. The order of the slides therefore matters: every check builds on the position left by
// the one before.
TEST_P(ExhibitionCamera, KnobAndRulerEndsSetTheZoomTheLastMovedWinsAndLeavingResetsBoth) {
    const float s = screen::smallScale();
    tap(centreOf(hall->getUINode()->getChildByName("zhaoxiang")));
    seconds(0.5);
    ASSERT_NE(camera(), nullptr);
    EXPECT_FALSE(hall->getToolView()->isVisible());
    EXPECT_FALSE(hall->getListView()->isVisible());
    Node* knob = cameraNode("dian");
    // The control and the ruler inside it share one name: the outer node is what the finger takes,
    // the inner one is what shifts.
    Node* ruler = cameraNode("kedu")->getChildByName("kedu");
    ASSERT_NE(ruler, nullptr);
    EXPECT_EQ(knob->getPositionX(), 233);
    EXPECT_EQ(ruler->getPositionY(), 0);

    slide("dian", {990, 70});  // past the right end
    EXPECT_EQ(knob->getPositionX(), 792);
    // The knob runs from 233 to 792, which is 559 steps of 560, so its right end stays just under
    // the full 0.4. The amount is multiplied by the window's fitted scale.
    expectZoom(0.4f * 559 / 560 * s, "the knob at its right end");
    slide("kedu", cameraNode("kedu")->getPosition() + Vec2(0, -300));  // far down
    EXPECT_EQ(ruler->getPositionY(), -80);
    // The ruler's bottom gives the full 0.4 and replaces the knob's share. Added together they
    // would come to nearly 0.8.
    expectZoom(0.4f * s, "the ruler at its bottom, moved last");
    slide("dian", {20, 70});  // past the left end
    EXPECT_EQ(knob->getPositionX(), 233);
    // The ruler still stands at -80 here, yet the zoom is 0, because the knob was moved last.
    expectZoom(0, "the knob at its left end, moved last");
    // Makes the ruler the last control moved again, at its bottom end, so that the slide back up
    // has a zoom to undo.
    slide("kedu", cameraNode("kedu")->getPosition() + Vec2(0, -300));
    slide("kedu", cameraNode("kedu")->getPosition() + Vec2(0, 300));  // back up past the top
    EXPECT_EQ(ruler->getPositionY(), 0);
    expectZoom(0, "the ruler back at its top");
    // Leaves a zoom of about 0.2 times the fitted scale, so that leaving the camera has something
    // to reset.
    slide("dian", {512, 70});
    shot("exhibition-camera-" + std::to_string(static_cast<int>(GetParam().width)));

    const Vec2 home = hall->getHomePosition();
    tap(centreOf(cameraNode("fanhui")));
    seconds(0.2);
    EXPECT_EQ(camera(), nullptr);
    expectZoom(0, "after leaving the camera");
    EXPECT_EQ(hall->getUINode()->getPosition(), home);
    EXPECT_TRUE(hall->getToolView()->isVisible());
    EXPECT_TRUE(hall->getListView()->isVisible());
    tap(centreOf(trayTool("zhaoxiang")));
    seconds(0.2);
    ASSERT_NE(camera(), nullptr) << "the tray's camera opens it too";
    EXPECT_EQ(cameraNode("dian")->getPositionX(), 233);
    EXPECT_EQ(cameraNode("kedu")->getChildByName("kedu")->getPositionY(), 0);
    // The stage's camera still shows under it; a tap there opens no second one.
    tap(centreOf(hall->getUINode()->getChildByName("zhaoxiang")));
    // Counts the cameras among the hall's direct children, as a single lookup could not tell one
    // from two.
    int cameras = 0;
    for (Node* c : hall->getChildren()) cameras += dynamic_cast<ZhanShiZhaoXiangView*>(c) != nullptr;
    EXPECT_EQ(cameras, 1);
    tap(centreOf(cameraNode("fanhui")));
    EXPECT_EQ(camera(), nullptr) << "one tap on the way back leaves the camera";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The fitted scales are 1, 720 / 768 = 0.9375 and 2.
INSTANTIATE_TEST_SUITE_P(Windows, ExhibitionCamera,
                         ::testing::Values(Size(1024, 768), Size(1280, 720), Size(2048, 1536)),
                         [](const ::testing::TestParamInfo<Size>& row) {
                             // The sizes are cut to whole numbers because a decimal point is not
                             // allowed in a test name.
                             return std::to_string(static_cast<int>(row.param.width)) + "x" +
                                    std::to_string(static_cast<int>(row.param.height));
                         });

}  // namespace
