// Colour times alpha for upload, four pixels at a time: every colour and
// alpha must round as one pixel at a time would, and the pass must find the
// same opaque flag and box of pixels that are not clear, at any width.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/Premultiply.h"

using namespace engine;

namespace {

TEST(Premultiply, EveryColourAndAlphaRoundsToTheNearest) {
    // All 65,536 pairs, laid out so each lands in every lane of a block.
    std::vector<uint8_t> px;
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) px.insert(px.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5a), uint8_t(a)});
    std::vector<uint8_t> out(px.size());
    AlphaBox box;
    premultiplyRows(px.data(), 256 * 4, out.data(), 256 * 4, 256, 256, true, box);
    for (int a = 0; a < 256; ++a)
        for (int c = 0; c < 256; ++c) {
            const uint8_t* p = px.data() + (a * 256 + c) * 4;
            const uint8_t* q = out.data() + (a * 256 + c) * 4;
            for (int k = 0; k < 3; ++k) {
                const int want = (p[k] * a * 2 + 255) / 510;  // round(p * a / 255)
                ASSERT_EQ(q[k], want) << "colour " << int(p[k]) << " alpha " << a;
            }
            ASSERT_EQ(q[3], a);
        }
    EXPECT_FALSE(box.opaque);
    // Row 0 is all clear; every other row has alpha from column 0 to 255.
    EXPECT_EQ(box.firstY, 1);
    EXPECT_EQ(box.lastY, 255);
    EXPECT_EQ(box.firstX, 0);
    EXPECT_EQ(box.lastX, 255);
}

struct Shape {
    std::string name;
    int width, rows;
    int alphaFrom, alphaTo;  // columns with alpha in each row, [from, to)
    bool inPlace, multiply;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class PremultiplyShape : public ::testing::TestWithParam<Shape> {};

// A part of a picture (the tail of each row not a whole block, rows read
// at the picture's stride) against the same part done pixel by pixel.
TEST_P(PremultiplyShape, MatchesPixelByPixel) {
    const Shape s = GetParam();
    const int stride = (s.width + 3) * 4, at = 2 * 4;  // the part starts two pixels in
    std::mt19937 rng(static_cast<unsigned>(s.width * 131 + s.rows));
    std::vector<uint8_t> picture(static_cast<std::size_t>(stride) * (s.rows + 1));
    for (auto& b : picture) b = static_cast<uint8_t>(rng());
    const bool opaque = s.alphaFrom == 0 && s.alphaTo == s.width;
    for (int y = 0; y < s.rows; ++y)
        for (int x = 0; x < s.width; ++x) {
            uint8_t& a = picture[y * stride + at + x * 4 + 3];
            const bool some = x >= s.alphaFrom && x < s.alphaTo && (opaque || y % 3 != 2);
            a = !some ? 0 : opaque ? 255 : static_cast<uint8_t>(1 + rng() % 255);
        }
    const std::vector<uint8_t> before = picture;
    std::vector<uint8_t> copy(static_cast<std::size_t>(s.width) * s.rows * 4 + 1, 0xee);
    uint8_t* out = s.inPlace ? picture.data() + at : copy.data();
    const std::size_t outStride = s.inPlace ? stride : s.width * 4;
    AlphaBox box;
    premultiplyRows(picture.data() + at, stride, out, outStride, s.width, s.rows, s.multiply, box, 5, 7);

    AlphaBox want;
    for (int y = 0; y < s.rows; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < s.width; ++x) {
            const uint8_t* p = before.data() + y * stride + at + x * 4;
            const uint8_t* q = out + y * outStride + x * 4;
            want.opaque = want.opaque && p[3] == 255;
            for (int k = 0; k < 3; ++k) {
                ASSERT_EQ(q[k], s.multiply ? timesAlpha(p[k], p[3]) : p[k]) << x << "," << y;
            }
            ASSERT_EQ(q[3], p[3]);
            if (p[3]) {
                if (first < 0) first = x;
                last = x;
            }
        }
        if (first >= 0) want.add(5 + first, 5 + last, 7 + y);
    }
    if (!s.inPlace) {
        EXPECT_EQ(copy.back(), 0xee) << "wrote past the part";
    }
    EXPECT_EQ(box.opaque, want.opaque);
    EXPECT_EQ(box.firstX, want.firstX);
    EXPECT_EQ(box.lastX, want.lastX);
    EXPECT_EQ(box.firstY, want.firstY);
    EXPECT_EQ(box.lastY, want.lastY);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PremultiplyShape,
    ::testing::Values(Shape{"OnePixel", 1, 1, 0, 1, false, true}, Shape{"ThreeWideInPlace", 3, 4, 1, 2, true, true},
                      Shape{"SevenWideCopied", 7, 5, 2, 6, false, true},
                      Shape{"BlocksAndATail", 37, 9, 5, 33, false, true},
                      Shape{"InPlaceWithClearMargins", 64, 6, 13, 50, true, true},
                      Shape{"AllClear", 21, 3, 0, 0, false, true}, Shape{"Opaque", 18, 3, 0, 18, true, true},
                      Shape{"AlreadyMultiplied", 23, 4, 3, 19, false, false}),
    [](const ::testing::TestParamInfo<Shape>& i) { return i.param.name; });

}  // namespace
