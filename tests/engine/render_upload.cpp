// A picture changed in part uploads only that part, and what the renderer
// knows about its alpha keeps up with the change.
#include "RenderFixture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kBlack{0, 0, 0, 255};

using PartUpload = RenderFixture;

// A 40x30 picture whose lower-left corner sits at world (20, 20).
Sprite* placed(Texture2D* tex) {
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(20, 20);
    return s;
}

TEST_F(PartUpload, OnlyTheChangedPartIsSentAndTheWholeAfterAFullUpdate) {
    Texture2D* tex = flatTexture(40, 30, kRed);
    Sprite* s = placed(tex);
    ASSERT_TRUE(near(worldPixel(drawFrame(s), 25, 25), kRed));
    Image* img = tex->getImage();
    img->fill(kBlue);  // everything changes in memory...
    tex->updateRegion(0, 0, 10, 5);  // ...but only the top-left 10x5 is said to
    Image* frame = drawFrame(s);
    // Texel (x, row) from the top shows at world (20 + x, 49 - row).
    EXPECT_TRUE(near(worldPixel(frame, 20, 49), kBlue));
    EXPECT_TRUE(near(worldPixel(frame, 29, 45), kBlue));
    EXPECT_TRUE(near(worldPixel(frame, 30, 49), kRed)) << "column 10 was not sent";
    EXPECT_TRUE(near(worldPixel(frame, 20, 44), kRed)) << "row 5 was not sent";
    // Two changes before a draw send both.
    tex->updateRegion(30, 20, 40, 30);
    tex->updateRegion(0, 25, 2, 30);
    frame = drawFrame(s);
    EXPECT_TRUE(near(worldPixel(frame, 59, 20), kBlue));
    EXPECT_TRUE(near(worldPixel(frame, 20, 20), kBlue));
    EXPECT_TRUE(near(worldPixel(frame, 40, 35), kRed));
    tex->updateWithImage(img);
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 40, 35), kBlue));
    // A region outside the picture changes nothing and sends nothing.
    const unsigned v = tex->getVersion();
    tex->updateRegion(40, 0, 60, 10);
    EXPECT_EQ(tex->getVersion(), v);
}

TEST_F(PartUpload, APictureNeverDrawnTakesItAllEvenWhenOnlyAPartIsMarked) {
    Texture2D* tex = flatTexture(40, 30, kRed);
    tex->getImage()->fill(kGreen);
    tex->updateRegion(0, 0, 1, 1);
    EXPECT_TRUE(near(worldPixel(drawFrame(placed(tex)), 40, 35), kGreen));
}

TEST_F(PartUpload, APartTurningSeeThroughIsBlendedAndAClearPictureGainsWhatIsPaintedOnIt) {
    // Opaque at first: drawn without blending.
    Texture2D* tex = flatTexture(40, 30, kRed);
    Sprite* s = placed(tex);
    drawFrame(s, kBlue);
    tex->getImage()->fillRect(0, 0, 10, 10, kClear);
    tex->updateRegion(0, 0, 10, 10);
    Image* frame = drawFrame(s, kBlue);
    EXPECT_TRUE(near(worldPixel(frame, 22, 47), kBlue)) << "the cleared part shows what is under it";
    EXPECT_TRUE(near(worldPixel(frame, 40, 30), kRed));
    // All clear at first: nothing of it is drawn, until paint lands on it.
    Texture2D* clear = flatTexture(40, 30, kClear);
    Sprite* c = placed(clear);
    EXPECT_TRUE(near(worldPixel(drawFrame(c), 50, 25), kBlack));
    clear->getImage()->fillRect(28, 22, 6, 6, kGreen);
    clear->updateRegion(28, 22, 34, 28);
    frame = drawFrame(c);
    EXPECT_TRUE(near(worldPixel(frame, 50, 25), kGreen));
    EXPECT_TRUE(near(worldPixel(frame, 40, 35), kBlack));
}

}  // namespace
}  // namespace engine::testing
