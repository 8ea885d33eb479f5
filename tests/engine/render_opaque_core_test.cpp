// The opaque part of a picture, found to leave out what lies under it: it
// must never take in a texel that is not fully opaque, and for the shapes
// our animals have it should hold most of their bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/OpaqueCore.h"

using namespace engine;

namespace {

struct Shape {
    const char* name;
    int w, h;
    std::function<uint8_t(int, int)> alpha;
    double leastShare;  // of all texels that are opaque, the core holds at least this share
    friend void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
};

// Inside the unit ellipse filling the picture, by the texel's centre.
double ellipse(int x, int y, int w, int h) {
    const double dx = (x + 0.5) / (w / 2.0) - 1, dy = (y + 0.5) / (h / 2.0) - 1;
    return std::sqrt(dx * dx + dy * dy);
}

const Shape kShapes[] = {
    {"all_opaque", 40, 30, [](int, int) { return uint8_t{255}; }, 1.0},
    {"all_clear", 40, 30, [](int, int) { return uint8_t{0}; }, 0},
    {"all_but_opaque", 40, 30, [](int, int) { return uint8_t{254}; }, 0},
    {"an_oval_body_with_a_soft_rim", 120, 90,
     [](int x, int y) {
         const double d = ellipse(x, y, 120, 90);
         return uint8_t(d < 0.9 ? 255 : d < 1 ? 128 : 0);
     },
     0.55},
    // Ears and a tail stick out; the middle column runs through the body.
    {"a_body_with_ears_and_a_tail", 100, 120,
     [](int x, int y) {
         const bool bodyPart = ellipse(x, y - 20, 80, 100) < 1 && y >= 20;
         const bool ear = y < 24 && (std::abs(x - 18) < 6 || std::abs(x - 62) < 6);
         const bool tail = x >= 80 && y > 60 && y < 80;
         return uint8_t(bodyPart || ear || tail ? 255 : 0);
     },
     0.45},
    // A hole in the middle: the core must go round it or stop short of it.
    {"a_ring", 80, 80,
     [](int x, int y) {
         const double d = ellipse(x, y, 80, 80);
         return uint8_t(d < 1 && d > 0.4 ? 255 : 0);
     },
     0.05},
    // One see-through texel in the middle of an opaque square.
    {"a_pinhole", 50, 50, [](int x, int y) { return uint8_t(x == 25 && y == 25 ? 200 : 255); }, 0.4},
    {"one_texel", 1, 1, [](int, int) { return uint8_t{255}; }, 1.0},
};

class OpaqueCore : public ::testing::TestWithParam<Shape> {};

TEST_P(OpaqueCore, HoldsOnlyOpaqueTexelsAndMostOfThem) {
    const Shape& s = GetParam();
    // Rows padded past the width, as a stride may be.
    const int stride = s.w * 4 + 8;
    std::vector<uint8_t> px(static_cast<std::size_t>(stride) * s.h, 0);
    long long opaque = 0;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            uint8_t* p = &px[static_cast<std::size_t>(y) * stride + x * 4];
            p[0] = uint8_t(x), p[1] = uint8_t(y), p[2] = 7, p[3] = s.alpha(x, y);
            opaque += p[3] == 255;
        }
    const PixelBox core = opaqueCore(px.data(), s.w, s.h, static_cast<std::size_t>(stride));
    if (opaque == 0) {
        EXPECT_TRUE(core.empty());
        return;
    }
    ASSERT_FALSE(core.empty());
    EXPECT_GE(core.x0, 0);
    EXPECT_GE(core.y0, 0);
    EXPECT_LE(core.x1, s.w);
    EXPECT_LE(core.y1, s.h);
    for (int y = core.y0; y < core.y1; ++y)
        for (int x = core.x0; x < core.x1; ++x)
            ASSERT_EQ(px[static_cast<std::size_t>(y) * stride + x * 4 + 3], 255) << "texel " << x << "," << y;
    EXPECT_GE(static_cast<double>(core.area()), s.leastShare * static_cast<double>(opaque));
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpaqueCore, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

TEST(OpaqueCoreOf, NothingOfAnEmptyPicture) {
    EXPECT_TRUE(opaqueCore(nullptr, 0, 10, 0).empty());
    EXPECT_TRUE(opaqueCore(nullptr, 10, 0, 40).empty());
}

}  // namespace
