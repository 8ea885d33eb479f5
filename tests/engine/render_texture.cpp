// Drawing into render textures off screen, reading them back and saving them.
#include "RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kBlack{0, 0, 0, 255};

class RenderTextureTest : public RenderFixture {
protected:
    // The square is centred on (x, y): with side 8 at (8, 8) it covers 4..11 both ways.
    Sprite* redSquare(float x, float y, int side = 8) {
        Sprite* s = Sprite::createWithTexture(flatTexture(side, side, kRed));
        s->setPosition(x, y);
        return s;
    }
};

TEST_F(RenderTextureTest, DrawnNodesLandAtTheirWorldPixels) {
    RenderTexture* rt = RenderTexture::create(32, 16);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getContentSize(), Size(32, 16));
    // Clear colours are fractions from 0 to 1, not bytes as in Color4B, so this is opaque blue.
    rt->beginWithClear(0, 0, 1, 1);
    // Between begin and end the canvas replaces the frame as the renderer's target, and end must
    // put the frame's size back.
    EXPECT_EQ(renderer->getTargetSize(), Size(32, 16));
    rt->draw(redSquare(8, 8));  // x 4..11, y 4..11
    rt->end();
    EXPECT_EQ(renderer->getTargetSize(), Size(kW, kH));
    Image* img = rt->newImage();
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->getWidth(), 32);
    ASSERT_EQ(img->getHeight(), 16);
    EXPECT_TRUE(near(worldPixel(img, 8, 8), kRed));
    EXPECT_TRUE(near(worldPixel(img, 4, 4), kRed));
    EXPECT_TRUE(near(worldPixel(img, 11, 11), kRed));
    // The square ends at 11, so 12 is the first background pixel to its right and above it.
    EXPECT_TRUE(near(worldPixel(img, 12, 8), kBlue));
    EXPECT_TRUE(near(worldPixel(img, 8, 12), kBlue));
    EXPECT_TRUE(near(worldPixel(img, 30, 14), kBlue));
}

TEST_F(RenderTextureTest, DrawIgnoresTheNodesParents) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    // With the parent applied, the square's centre would go to 100 + 3 * 8 = 124, far outside a
    // 32x16 canvas, and nothing would show.
    parent->setScale(3);
    Sprite* s = redSquare(8, 8);
    parent->addChild(s);
    RenderTexture* rt = RenderTexture::create(32, 16);
    rt->beginWithClear(0, 0, 0, 1);
    rt->draw(s);
    rt->end();
    Image* img = rt->newImage();
    EXPECT_TRUE(near(worldPixel(img, 8, 8), kRed));
    // A square that took on just the parent's scale would be 24 wide and cover this pixel; the
    // unscaled one stops at 11.
    EXPECT_TRUE(near(worldPixel(img, 13, 8), kBlack));
}

TEST_F(RenderTextureTest, TranslucentDrawingReadsBackStraightAndSurvivesAFile) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    Sprite* s = redSquare(8, 8, 16);
    s->setOpacity(128);
    rt->draw(s);
    rt->end();
    Image* img = rt->newImage();
    // The image holds straight alpha: the red stays 255 and the alpha alone says half. Colour
    // already multiplied by alpha would read (128, 0, 0, 128).
    EXPECT_TRUE(near(img->getPixel(8, 8), Color4B(255, 0, 0, 128)));

    const std::string path = ::testing::TempDir() + "render-texture-save.png";
    ASSERT_TRUE(rt->saveToFile(path));
    Image* loaded = Image::createWithFile(path);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getWidth(), 16);
    ASSERT_EQ(loaded->getHeight(), 16);
    // Steps of 5 visit 0, 5, 10 and 15, so the corners are included. The match is exact because
    // PNG stores pixels without loss.
    for (int y = 0; y < 16; y += 5)
        for (int x = 0; x < 16; x += 5) EXPECT_EQ(loaded->getPixel(x, y), img->getPixel(x, y)) << x << "," << y;
}

TEST_F(RenderTextureTest, ItsSpriteShowsThePictureCentredOnTheCanvas) {
    RenderTexture* rt = RenderTexture::create(20, 20);
    rt->beginWithClear(0, 0, 0, 0);
    rt->draw(redSquare(5, 15, 10));  // the top-left quarter
    rt->end();
    ASSERT_NE(rt->getSprite(), nullptr);
    EXPECT_EQ(rt->getSprite()->getTexture(), rt->getTexture());
    rt->setPosition(64, 48);  // covers 54..73 x 38..57
    Image* f = drawFrame(rt, kBlue);
    // On the canvas the square covers x 0..9, y 10..19, which lands at 54..63 x 48..57 in the
    // frame. The other probes are to its right, below it, and one pixel left of the canvas.
    EXPECT_TRUE(near(worldPixel(f, 58, 53), kRed));
    EXPECT_TRUE(near(worldPixel(f, 69, 53), kBlue)) << "clear parts of the canvas let the frame through";
    EXPECT_TRUE(near(worldPixel(f, 58, 42), kBlue));
    EXPECT_TRUE(near(worldPixel(f, 53, 53), kBlue));
}

TEST_F(RenderTextureTest, TranslucentCanvasBlendsOnceNotTwice) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    Sprite* s = redSquare(8, 8, 16);
    s->setOpacity(128);
    rt->draw(s);
    rt->end();
    rt->setPosition(64, 48);
    // The result equals that of a half-opaque sprite drawn straight onto blue. Applying the alpha
    // a second time to the canvas colour would leave red at about 64.
    EXPECT_TRUE(near(worldPixel(drawFrame(rt, kBlue), 64, 48), Color4B(128, 0, 127, 255)));
    // Fading the canvas fades the picture: 25% red over blue.
    rt->setOpacity(128);
    // The two opacities multiply: 128/255 * 128/255 is about 0.25, so red is 64 and blue 191.
    // Rounding can happen at both stages, hence the wider tolerance.
    EXPECT_TRUE(near(worldPixel(drawFrame(rt, kBlue), 64, 48), Color4B(64, 0, 191, 255), 3));
}

TEST_F(RenderTextureTest, CanvasPictureWorksAsAnotherSpritesSource) {
    RenderTexture* rt = RenderTexture::create(16, 8);
    rt->beginWithClear(0, 1, 0, 1);
    rt->end();
    Sprite* copy = Sprite::createWithTexture(rt->getTexture());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getContentSize(), Size(16, 8));
    copy->setPosition(30, 30);
    // A flip changes how the texture is sampled, so this also covers a canvas read with mirrored
    // coordinates.
    copy->setFlippedX(true);
    EXPECT_TRUE(near(worldPixel(drawFrame(copy), 30, 30), Color4B(0, 255, 0, 255)));
}

TEST_F(RenderTextureTest, CaptureInTheMiddleOfAFrameLeavesTheFrameAlone) {
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(0, 0, 64, 96));
    Sprite* left = Sprite::createWithTexture(flatTexture(128, 96, kBlue));
    left->setPosition(64, 48);
    left->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);

    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(1, 0, 0, 1);  // the frame's clip does not apply here
    rt->end();
    // The canvas is read back while the frame is still open, and the drawing below must carry on
    // undisturbed.
    Image* captured = rt->newImage();

    // Back on the frame, still clipped to the left half.
    Sprite* more = Sprite::createWithTexture(flatTexture(128, 10, Color4B(0, 255, 0, 255)));
    // This strip spans x 0..127 and y 85..94, so only the clip can keep it out of the right half.
    more->setPosition(64, 90);
    more->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    renderer->popClip();
    renderer->endFrame();
    Image* f = renderer->readFrame();
    for (int x : {0, 15}) EXPECT_TRUE(near(captured->getPixel(x, x), kRed));
    EXPECT_TRUE(near(worldPixel(f, 10, 10), kBlue));
    EXPECT_TRUE(near(worldPixel(f, 100, 10), kBlack));
    // Green here shows that drawing returned to the frame after the capture. Black at (100, 90)
    // shows that the frame's clip came back with it.
    EXPECT_TRUE(near(worldPixel(f, 10, 90), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(near(worldPixel(f, 100, 90), kBlack));
}

TEST_F(RenderTextureTest, ContentStaysUntilClearedAgain) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 1, 1);
    rt->draw(redSquare(4, 4));
    rt->end();
    rt->begin();  // no clear: draw on top of what is there
    // The first square covers 0..7 both ways and this one 8..15, so they do not overlap and (12,
    // 4) must still show the first clear.
    rt->draw(redSquare(12, 12));
    rt->end();
    Image* img = rt->newImage();
    EXPECT_TRUE(near(worldPixel(img, 4, 4), kRed));
    EXPECT_TRUE(near(worldPixel(img, 12, 12), kRed));
    EXPECT_TRUE(near(worldPixel(img, 12, 4), kBlue));
    // Clearing works on its own here, without a begin and end around it.
    rt->clear(0, 0, 0, 0);
    EXPECT_TRUE(near(worldPixel(rt->newImage(), 4, 4), Color4B(0, 0, 0, 0)));
}

TEST_F(RenderTextureTest, DrawingACanvasIntoItselfIsSkipped) {
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 1, 1);
    // Centred on itself, the canvas would cover its whole area if the draw were carried out. It
    // would then be read and written at once, so the draw is skipped and the blue stays.
    rt->setPosition(8, 8);
    rt->draw(rt);
    rt->end();
    EXPECT_TRUE(near(worldPixel(rt->newImage(), 8, 8), kBlue));
}

TEST_F(RenderTextureTest, NestedCanvasesReturnToTheOuterOne) {
    RenderTexture* outer = RenderTexture::create(32, 32);
    RenderTexture* inner = RenderTexture::create(8, 8);
    outer->beginWithClear(0, 0, 1, 1);
    // The inner canvas opens while the outer one is still being drawn into, so its end has to
    // return to the outer canvas and not to the frame.
    inner->beginWithClear(1, 0, 0, 1);
    inner->end();
    inner->setPosition(16, 16);  // 12..19
    outer->draw(inner);
    outer->end();
    Image* img = outer->newImage();
    EXPECT_TRUE(near(worldPixel(img, 16, 16), kRed));
    // The inner canvas covers 12..19. Blue at 21 shows that its red clear did not spill into the
    // outer one.
    EXPECT_TRUE(near(worldPixel(img, 21, 16), kBlue));
}

TEST_F(RenderTextureTest, WithoutARendererThePicturePixelsAreKept) {
    Director::getInstance()->setRenderer(nullptr);
    RenderTexture* rt = RenderTexture::create(4, 4);
    rt->beginWithClear(0, 1, 0, 1);  // nothing to draw through: fills the pixels
    // The canvas does not count as drawing without a renderer, yet end may still be called.
    EXPECT_FALSE(rt->isDrawing());
    rt->end();
    Image* img = rt->newImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getPixel(2, 2), Color4B(0, 255, 0, 255));
    // A canvas without area is refused with null.
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
}

}  // namespace
}  // namespace engine::testing
