#include <gtest/gtest.h>

#include "engine/platform/Letterbox.h"

using engine::Letterbox;
using engine::Size;
using engine::Vec2;

namespace {

struct Mapping {
    const char* where;
    Vec2 window;
    Vec2 world;
};

void expectMaps(const Letterbox& box, const Mapping& m) {
    Vec2 w = box.windowToWorld(m.window);
    EXPECT_NEAR(w.x, m.world.x, 1e-3) << m.where;
    EXPECT_NEAR(w.y, m.world.y, 1e-3) << m.where;
    Vec2 back = box.worldToWindow(w);
    EXPECT_NEAR(back.x, m.window.x, 1e-3) << m.where;
    EXPECT_NEAR(back.y, m.window.y, 1e-3) << m.where;
}

TEST(Letterbox, FrameInAWideWindowHasBarsLeftAndRight) {
    // 1024x768 in 1280x720: scale 720/768 = 0.9375, 960 wide, 160 px bars.
    Letterbox box({1024, 768}, {1280, 720});
    EXPECT_FLOAT_EQ(box.scale(), 0.9375f);
    EXPECT_FLOAT_EQ(box.viewport().origin.x, 160);
    EXPECT_FLOAT_EQ(box.viewport().origin.y, 0);
    EXPECT_FLOAT_EQ(box.viewport().size.width, 960);
    EXPECT_FLOAT_EQ(box.viewport().size.height, 720);
    for (const Mapping& m : {Mapping{"top-left", {160, 0}, {0, 768}},
                             Mapping{"top-right", {1120, 0}, {1024, 768}},
                             Mapping{"bottom-left", {160, 720}, {0, 0}},
                             Mapping{"bottom-right", {1120, 720}, {1024, 0}},
                             Mapping{"centre", {640, 360}, {512, 384}},
                             Mapping{"left bar", {0, 360}, {-160 / 0.9375f, 384}},
                             Mapping{"right bar", {1280, 360}, {1024 + 160 / 0.9375f, 384}}})
        expectMaps(box, m);
}

TEST(Letterbox, FrameInATallWindowHasBarsTopAndBottom) {
    Letterbox box({1024, 768}, {1024, 1024});
    EXPECT_FLOAT_EQ(box.scale(), 1);
    EXPECT_FLOAT_EQ(box.viewport().origin.x, 0);
    EXPECT_FLOAT_EQ(box.viewport().origin.y, 128);
    for (const Mapping& m : {Mapping{"top-left", {0, 128}, {0, 768}},
                             Mapping{"bottom-right", {1024, 896}, {1024, 0}},
                             Mapping{"centre", {512, 512}, {512, 384}},
                             Mapping{"top bar", {512, 0}, {512, 896}}})
        expectMaps(box, m);
}

TEST(Letterbox, SameSizeIsTheIdentityWithYFlipped) {
    Letterbox box({1024, 768}, {1024, 768});
    for (const Mapping& m : {Mapping{"top-left", {0, 0}, {0, 768}}, Mapping{"a point", {100, 700}, {100, 68}}})
        expectMaps(box, m);
}

TEST(Letterbox, DoubleSizeWindowHalvesDistances) {
    Letterbox box({800, 600}, {1600, 1200});
    EXPECT_FLOAT_EQ(box.scale(), 2);
    expectMaps(box, {"centre", {800, 600}, {400, 300}});
    expectMaps(box, {"a point", {200, 1000}, {100, 100}});
}

TEST(Letterbox, ZeroSizedWindowDoesNotDivideByZero) {
    Letterbox box({1024, 768}, {0, 0});
    Vec2 w = box.windowToWorld({10, 10});
    EXPECT_FLOAT_EQ(w.x, 10);
    EXPECT_FLOAT_EQ(w.y, 758);
}

}  // namespace
