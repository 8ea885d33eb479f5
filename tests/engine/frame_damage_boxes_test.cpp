// Changed boxes cut apart so that none overlaps: every pixel of the boxes
// given is in exactly one box handed back, and no other pixel is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/FrameDamage.h"

namespace engine {
namespace {

struct Boxes {
    const char* name;
    std::vector<PixelBox> in;
};

class Disjoint : public ::testing::TestWithParam<Boxes> {};

// Tries each pixel of a 40 by 40 grid as a box of its own and counts the boxes it meets. In the
// crossing case pixel 15,15 lies in both boxes given but must be in just one handed back. kSize
// must not drop below the largest coordinate in kBoxes, now 39, or some pixels go unchecked.
TEST_P(Disjoint, CoversTheSamePixelsOnce) {
    constexpr int kSize = 40;
    const std::vector<PixelBox> out = FrameDamage::disjoint(GetParam().in);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const PixelBox px{x, y, x + 1, y + 1};
            bool wanted = false;
            for (const PixelBox& b : GetParam().in) wanted = wanted || !b.meet(px).empty();
            int times = 0;
            for (const PixelBox& b : out) times += !b.meet(px).empty();
            ASSERT_EQ(times, wanted ? 1 : 0) << "pixel " << x << "," << y;
        }
    // The pixel count cannot notice an empty box, as it covers nothing.
    for (const PixelBox& b : out) EXPECT_FALSE(b.empty());
}

// Upper bounds are not part of a box, so the two touching ones share the edge x = 10 but no pixel.
const Boxes kBoxes[] = {
    {"none", {}},
    {"apart", {{0, 0, 5, 5}, {10, 10, 20, 15}}},
    {"crossing", {{0, 10, 30, 20}, {10, 0, 20, 30}}},
    {"one_inside_another", {{0, 0, 30, 30}, {5, 5, 10, 10}}},
    {"inside_then_around", {{5, 5, 10, 10}, {0, 0, 30, 30}}},
    {"the_same_twice", {{3, 4, 12, 9}, {3, 4, 12, 9}}},
    {"corners_over_a_middle", {{10, 10, 25, 25}, {0, 0, 12, 12}, {20, 20, 35, 35}, {0, 22, 14, 39}}},
    {"edges_touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}},
};

INSTANTIATE_TEST_SUITE_P(FrameDamage, Disjoint, ::testing::ValuesIn(kBoxes),
                         [](const ::testing::TestParamInfo<Boxes>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
