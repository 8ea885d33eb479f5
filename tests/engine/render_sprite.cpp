// Sprites drawn off screen and read back pixel by pixel.
#include <algorithm>
#include <climits>

#include "RenderFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine::testing {
namespace {

// Tests that call drawFrame without a colour expect this black wherever the sprite does not reach.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

using SpriteDraw = RenderFixture;

TEST_F(SpriteDraw, PaintsItsPictureCentredOnItsPosition) {
    Sprite* s = Sprite::createWithTexture(flatTexture(20, 10, kRed));
    ASSERT_NE(s, nullptr);
    // The position is the centre of the sprite, so half the size goes to either side: 40 - 10 = 30
    // up to 49, and 30 - 5 = 25 up to 34.
    s->setPosition(40, 30);  // covers x 30..49, y 25..34
    Image* frame = drawFrame(s);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), kW);
    EXPECT_EQ(frame->getHeight(), kH);
    struct Probe {
        int x, y;
        Color4B want;
    };
    // The first three probes are the centre and two opposite corner pixels. The next four sit one
    // pixel beyond the left, right, lower and upper edges, so a picture shifted or grown by a
    // single pixel fails. The last is far from the sprite.
    const Probe probes[] = {{40, 30, kRed},   {30, 25, kRed},   {49, 34, kRed},  {29, 30, kBlack},
                            {50, 30, kBlack}, {40, 24, kBlack}, {40, 35, kBlack}, {5, 90, kBlack}};
    for (const auto& p : probes) EXPECT_TRUE(near(worldPixel(frame, p.x, p.y), p.want)) << p.x << "," << p.y;
}

TEST_F(SpriteDraw, HalfOpaqueRedOverBlueMixesEvenly) {
    Sprite* s = Sprite::createWithTexture(flatTexture(16, 16, kRed));
    s->setPosition(64, 48);
    s->setOpacity(128);
    Image* frame = drawFrame(s, kBlue);
    // Opacity 128 weighs the red by 128/255 and the blue behind it by 127/255, which gives 128 and
    // 127. The second probe lies outside the sprite and must keep the pure background.
    EXPECT_TRUE(near(worldPixel(frame, 64, 48), Color4B(128, 0, 127, 255)));
    EXPECT_TRUE(near(worldPixel(frame, 10, 10), kBlue));
}

TEST_F(SpriteDraw, OpacityCascadesFromParentWhenAsked) {
    Node* parent = Node::create();
    parent->setOpacity(128);
    Sprite* s = Sprite::createWithTexture(flatTexture(16, 16, kWhite));
    s->setPosition(64, 48);
    parent->addChild(s);
    // Cascading is off until it is asked for, so the child is drawn at its own full opacity
    // although its parent is half clear.
    EXPECT_TRUE(near(worldPixel(drawFrame(parent), 64, 48), kWhite)) << "no cascade: parent opacity ignored";
    parent->setCascadeOpacityEnabled(true);
    // The child's effective opacity is now 255 * 128 / 255 = 128, and white at that strength over
    // black gives a mid grey.
    EXPECT_TRUE(near(worldPixel(drawFrame(parent), 64, 48), Color4B(128, 128, 128, 255)));
}

TEST_F(SpriteDraw, RotatedSpriteFillsItsBoundingBox) {
    Sprite* s = Sprite::createWithTexture(flatTexture(40, 20, kWhite));
    s->setPosition(64, 48);
    s->setRotation(30);
    // Scaled, the sprite measures 60x30. Turned by 30 degrees its box is 60 * 0.866 + 30 * 0.5 =
    // about 67 wide and 60 * 0.5 + 30 * 0.866 = about 56 high, so around (64, 48) it spans roughly
    // x 30.5..97.5 and y 20..76.
    s->setScale(1.5f);
    Image* frame = drawFrame(s);
    // The limits start inverted so that the first painted pixel sets all four. If nothing is
    // painted they keep these values and the comparisons with the box fail.
    int minX = INT_MAX, maxX = -1, minY = INT_MAX, maxY = -1;
    // White over black makes the red channel a measure of coverage. Counting only values above 128
    // puts the edge where a pixel is about half covered, which is why the box is compared with a
    // tolerance of one pixel.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (worldPixel(frame, x, y).r > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    Rect box = s->getBoundingBox();
    // Painted pixels span [min, max]; the box spans their outer edges.
    EXPECT_NEAR(minX, box.getMinX(), 1.0);
    EXPECT_NEAR(maxX + 1, box.getMaxX(), 1.0);
    EXPECT_NEAR(minY, box.getMinY(), 1.0);
    EXPECT_NEAR(maxY + 1, box.getMaxY(), 1.0);
    // Clockwise: the sprite's right end dips, so the box's top-right corner
    // stays empty while the point right of centre on its long axis is painted.
    EXPECT_TRUE(near(worldPixel(frame, static_cast<int>(box.getMaxX()) - 2, static_cast<int>(box.getMaxY()) - 2),
                     kBlack));
    // The local centre is (20, 10), so this point lies 15 units to its right, or 22.5 after
    // scaling. Turned clockwise by 30 degrees it lands near (83.5, 36.8). A turn the other way
    // would put it above y 48 and fail the next check.
    Vec2 alongAxis = s->convertToWorldSpace(Vec2(35, 10));
    EXPECT_LT(alongAxis.y, 48);
    EXPECT_TRUE(near(worldPixel(frame, static_cast<int>(alongAxis.x), static_cast<int>(alongAxis.y)), kWhite));
}

TEST_F(SpriteDraw, TintMultipliesThePicture) {
    struct Case {
        Color4B picture;
        Color3B tint;
        Color4B want;
    };
    // Each channel is picture * tint / 255: in the second case 200 * 128 / 255 = 100, 100 * 255 /
    // 255 = 100 and 50 * 0 = 0. Pure red under a tint without red leaves black, still opaque,
    // because the tint has no alpha part.
    const Case cases[] = {
        {kWhite, {255, 128, 0}, {255, 128, 0, 255}},
        {{200, 100, 50, 255}, {128, 255, 0}, {100, 100, 0, 255}},
        {kRed, {0, 255, 255}, kBlack},
    };
    for (const auto& c : cases) {
        Sprite* s = Sprite::createWithTexture(flatTexture(8, 8, c.picture));
        s->setPosition(20, 20);
        s->setColor(c.tint);
        EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), c.want));
    }
}

TEST_F(SpriteDraw, TintCascadesThroughParents) {
    Node* parent = Node::create();
    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 255});
    Sprite* s = Sprite::createWithTexture(flatTexture(8, 8, kWhite));
    s->setPosition(20, 20);
    s->setColor({128, 255, 255});
    parent->addChild(s);
    // The tints of parent and child multiply per channel: red 255 * 128 / 255 = 128, green 0 * 255
    // = 0, blue 255. The zero can only come from the parent and the 128 only from the child, so
    // both must take part.
    EXPECT_TRUE(near(worldPixel(drawFrame(parent), 20, 20), Color4B(128, 0, 255, 255)));
}

TEST_F(SpriteDraw, FlipsMirrorThePicture) {
    // Quadrants as seen in the picture: red top-left, green top-right,
    // blue bottom-left, white bottom-right.
    Image* img = Image::create(20, 20);
    img->fillRect(0, 0, 10, 10, kRed);
    img->fillRect(10, 0, 10, 10, kGreen);
    img->fillRect(0, 10, 10, 10, kBlue);
    img->fillRect(10, 10, 10, 10, kWhite);
    // One texture serves all four cases, so flipping has to be a property of the sprite. A flip
    // that altered the shared picture would spoil the cases after it.
    Texture2D* tex = Texture2D::createWithImage(img);
    struct Case {
        bool fx, fy;
        Color4B topLeft, topRight, bottomLeft, bottomRight;
    };
    const Case cases[] = {
        {false, false, kRed, kGreen, kBlue, kWhite},
        {true, false, kGreen, kRed, kWhite, kBlue},
        {false, true, kBlue, kWhite, kRed, kGreen},
        {true, true, kWhite, kBlue, kGreen, kRed},
    };
    for (const auto& c : cases) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(50, 50);  // covers 40..59 both ways
        s->setFlippedX(c.fx);
        s->setFlippedY(c.fy);
        Image* f = drawFrame(s);
        SCOPED_TRACE(::testing::Message() << "flipX " << c.fx << " flipY " << c.fy);
        // Image rows count down from the top while world y counts up, so the picture's top row
        // lies at the larger y. The probes are near the middle of the 10x10 quadrants: left is x
        // 40..49, right 50..59, bottom y 40..49 and top 50..59.
        EXPECT_TRUE(near(worldPixel(f, 45, 55), c.topLeft));
        EXPECT_TRUE(near(worldPixel(f, 55, 55), c.topRight));
        EXPECT_TRUE(near(worldPixel(f, 45, 45), c.bottomLeft));
        EXPECT_TRUE(near(worldPixel(f, 55, 45), c.bottomRight));
    }
}

TEST_F(SpriteDraw, TextureRectShowsOnlyThatPart) {
    Image* img = Image::create(20, 10);
    img->fillRect(0, 0, 10, 10, kRed);
    img->fillRect(10, 0, 10, 10, kGreen);
    // The rectangle is given in picture pixels and selects the green right half. It also sets the
    // content size, and with it how far the sprite reaches around its position.
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(img), Rect(10, 0, 10, 10));
    EXPECT_EQ(s->getContentSize(), Size(10, 10));
    s->setPosition(30, 30);
    Image* f = drawFrame(s);
    // Ten wide at x 30, the sprite covers 25..34. Both ends must be green, and 38 must stay empty:
    // the whole 20-wide picture would cover 20..39 and paint it.
    EXPECT_TRUE(near(worldPixel(f, 26, 30), kGreen));
    EXPECT_TRUE(near(worldPixel(f, 33, 30), kGreen));
    EXPECT_TRUE(near(worldPixel(f, 38, 30), kBlack));
}

TEST_F(SpriteDraw, AdditiveBlendAddsLight) {
    Sprite* s = Sprite::createWithTexture(flatTexture(8, 8, Color4B(255, 0, 0, 255)));
    s->setPosition(20, 20);
    s->setBlendMode(BlendMode::Additive);
    // The channels are summed: 255 + 0, 0 + 100 and 0 + 255. The background is not dimmed, unlike
    // with alpha blending, where an opaque sprite would replace it.
    EXPECT_TRUE(near(worldPixel(drawFrame(s, Color4B(0, 100, 255, 255)), 20, 20), Color4B(255, 100, 255, 255)));
    s->setOpacity(128);
    // Opacity scales just the light that is added: red 255 * 128 / 255 = 128, while the
    // background's 100 and 255 stay whole.
    EXPECT_TRUE(near(worldPixel(drawFrame(s, Color4B(0, 100, 255, 255)), 20, 20), Color4B(128, 100, 255, 255)));
}

TEST_F(SpriteDraw, EnlargedEdgesTakeNoColourFromClearPixels) {
    // White next to fully clear black: filtering between them must fade the
    // white out, not darken it.
    Image* img = Image::create(2, 1);
    img->setPixel(0, 0, kWhite);
    img->setPixel(1, 0, Color4B(0, 0, 0, 0));
    Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(img));
    s->setPosition(64, 48);
    // The two texels become 32 pixels wide each, covering x 32..95. Their centres fall at x 48 and
    // x 80, so the fade runs between those and the outer 16 pixels on either side keep one texel's
    // value.
    s->setScale(32, 8);
    Image* f = drawFrame(s, kWhite);
    // White of whatever coverage over white must stay white. Mixing the unweighted colours would
    // give grey 128 at half alpha in the middle, which over white comes to about 128 * 0.5 + 127 =
    // 191, a visible dark seam.
    for (int x = 32; x < 96; ++x) EXPECT_TRUE(near(worldPixel(f, x, 48), kWhite, 3)) << x;
    // Over black the same edge fades evenly.
    f = drawFrame(s, kBlack);
    EXPECT_TRUE(near(worldPixel(f, 36, 48), kWhite, 3));
    EXPECT_TRUE(near(worldPixel(f, 92, 48), kBlack, 3));
    // One above the largest channel value, so the first comparison cannot fail.
    int prev = 256;
    for (int x = 32; x < 96; ++x) {
        int v = worldPixel(f, x, 48).r;
        EXPECT_LE(v, prev) << x;
        prev = v;
    }
    // The centre of pixel 64 is at 64.5, a little past the midpoint of the fade, so about 123 is
    // expected; the wider tolerance of 8 takes that in.
    EXPECT_TRUE(near(worldPixel(f, 64, 48), Color4B(128, 128, 128, 255), 8));
    // Nor does the colour hidden in a clear pixel show.
    img->setPixel(1, 0, Color4B(255, 0, 0, 0));
    // Editing the image alone does not reach the renderer; the update makes the next draw use the
    // new pixel.
    s->getTexture()->updateWithImage(img);
    f = drawFrame(s, kBlack);
    for (int x = 32; x < 96; ++x) {
        const Color4B c = worldPixel(f, x, 48);
        // Comparing a pixel with its own green value asks whether it is grey, whatever the
        // brightness at that column. Red leaking out of the clear texel would lift the red channel
        // above the other two.
        EXPECT_TRUE(near(c, Color4B(c.g, c.g, c.g, 255), 3)) << x;
    }
}

TEST_F(SpriteDraw, EmptySpriteDrawsNothing) {
    Sprite* s = Sprite::create();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    s->setPosition(64, 48);
    // A large scale makes an accidental one-pixel size show up as a 50-pixel square over the
    // probe.
    s->setScale(50);
    Image* f = drawFrame(s, kBlue);
    EXPECT_TRUE(near(worldPixel(f, 64, 48), kBlue));
    // An empty sprite must not reach the renderer at all, rather than being sent and then found
    // invisible. Clearing the frame to blue does not count as a batch.
    EXPECT_EQ(renderer->getFrameStats().batches, 0u);
}

TEST_F(SpriteDraw, NewPictureBringsItsSize) {
    Sprite* s = Sprite::createWithTexture(flatTexture(20, 10, kRed));
    EXPECT_EQ(s->getContentSize(), Size(20, 10));
    s->setTexture(flatTexture(6, 30, kGreen));
    EXPECT_EQ(s->getContentSize(), Size(6, 30));
    s->setPosition(64, 48);
    Image* f = drawFrame(s);
    // The new picture covers x 61..66 and y 33..62. The old 20x10 one would reach only y 43..52
    // and x 54..73, so the first probe needs the new height and the second the new width.
    EXPECT_TRUE(near(worldPixel(f, 64, 60), kGreen));
    EXPECT_TRUE(near(worldPixel(f, 70, 48), kBlack));
}

TEST_F(SpriteDraw, ChangedPixelsUploadAgain) {
    Texture2D* tex = flatTexture(8, 8, kRed);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setPosition(20, 20);
    // This first draw hands the red pixels to the renderer, so the later edit is tested against a
    // copy that already exists there.
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), kRed));
    tex->getImage()->fill(kGreen);
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), kRed)) << "pixels reach the renderer only on update";
    // Passing the texture its own image back is enough to mark the pixels as changed.
    tex->updateWithImage(tex->getImage());
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), kGreen));
}

TEST_F(SpriteDraw, ClipKeepsDrawingInsideTheRectangle) {
    Sprite* s = Sprite::createWithTexture(flatTexture(40, 40, kWhite));
    s->setPosition(50, 50);  // 30..69
    // The frame is driven by hand here so that the clip can be set after the frame begins and
    // before the sprite is visited. Identity, 255 and white are the neutral values for a node
    // drawn without a parent.
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(40, 35, 10, 20));  // x 40..49, y 35..54
    s->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    renderer->popClip();
    Image* f = renderer->readFrame();
    // Three probes lie inside the clip, two of them at opposite corners, and four lie one pixel
    // beyond its edges. All seven are within the sprite's 30..69, so only the clip can leave a
    // probe black.
    EXPECT_TRUE(near(worldPixel(f, 45, 45), kWhite));
    EXPECT_TRUE(near(worldPixel(f, 40, 35), kWhite));
    EXPECT_TRUE(near(worldPixel(f, 49, 54), kWhite));
    EXPECT_TRUE(near(worldPixel(f, 39, 45), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 50, 45), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 45, 34), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 45, 55), kBlack));
}

TEST_F(SpriteDraw, NestedClipsIntersectAndEmptyClipDropsEverything) {
    Sprite* s = Sprite::createWithTexture(flatTexture(40, 40, kWhite));
    s->setPosition(50, 50);
    renderer->beginFrame(kBlack);
    renderer->pushClip(Rect(30, 30, 20, 40));
    renderer->pushClip(Rect(40, 30, 30, 40));  // together: x 40..49
    s->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    // This rectangle shares no pixel with the clip already in force, so the intersection is empty.
    // An empty clip must mean that nothing is drawn, not that clipping is off.
    renderer->pushClip(Rect(0, 0, 5, 5));  // outside the others: nothing
    Sprite* red = Sprite::createWithTexture(flatTexture(100, 100, kRed));
    // The red square covers 0..99 both ways and so every probe below. Red at (2, 2) would mean the
    // innermost clip replaced the others; red at (45, 50) would mean the empty clip was ignored.
    red->setPosition(50, 50);
    red->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    // Three pops match the three pushes, so no clip is left behind on the renderer.
    renderer->popClip();
    renderer->popClip();
    renderer->popClip();
    Image* f = renderer->readFrame();
    EXPECT_TRUE(near(worldPixel(f, 45, 50), kWhite));
    EXPECT_TRUE(near(worldPixel(f, 35, 50), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 55, 50), kBlack));
    EXPECT_TRUE(near(worldPixel(f, 2, 2), kBlack));
}

TEST_F(SpriteDraw, SameTextureAndBlendShareOneBatch) {
    // Batches of whole frames: drawn only where they change, they would be fewer.
    renderer->setDamageTracking(false);
    Texture2D* a = flatTexture(4, 4, kRed);
    Texture2D* b = flatTexture(4, 4, kGreen);
    Node* root = Node::create();
    for (int i = 0; i < 10; ++i) {
        Sprite* s = Sprite::createWithTexture(a);
        s->setPosition(10.0f + i * 5, 10);
        root->addChild(s);
    }
    drawFrame(root);
    EXPECT_EQ(renderer->getFrameStats().batches, 1u);
    // Ten sprites of two triangles each. The count shows that sharing a batch did not lose a
    // sprite.
    EXPECT_EQ(renderer->getFrameStats().triangles, 20u);
    // Alternating pictures break the batch at every change.
    for (int i = 0; i < 10; ++i) static_cast<Sprite*>(root->getChildren()[i])->setTexture(i % 2 ? b : a);
    drawFrame(root);
    // The pictures run a, b, a, b, so no sprite matches the one before it and each needs its own
    // batch. The result is 10 and not 11 because the counters start again with each frame.
    EXPECT_EQ(renderer->getFrameStats().batches, 10u);
    // So does a blend change.
    for (int i = 0; i < 10; ++i) {
        auto* s = static_cast<Sprite*>(root->getChildren()[i]);
        s->setTexture(a);
        s->setBlendMode(i < 5 ? BlendMode::Alpha : BlendMode::Additive);
    }
    drawFrame(root);
    // Children are drawn in order: five with alpha blending, then five additive, with a single
    // change between them. Mixing the two modes in turn would break the batch at each sprite
    // instead.
    EXPECT_EQ(renderer->getFrameStats().batches, 2u);
}

TEST_F(SpriteDraw, FlatColourTrianglesNeedNoTexture) {
    renderer->beginFrame(kBlack);
    // The corners go lower left, lower right, upper left, upper right, in a zigzag rather than
    // around the outline.
    const Vec2 corners[4] = {{10, 10}, {30, 10}, {10, 20}, {30, 20}};
    renderer->drawQuad(nullptr, corners, Rect(0, 0, 1, 1), Color4B(0, 255, 0, 128), BlendMode::Alpha);
    Image* f = renderer->readFrame();
    // With no texture the vertex colour is the whole source: green 255 * 128 / 255 = 128 over
    // black. The second probe lies above the quad, which ends at y 19.
    EXPECT_TRUE(near(worldPixel(f, 20, 15), Color4B(0, 128, 0, 255)));
    EXPECT_TRUE(near(worldPixel(f, 20, 25), kBlack));
}

// --- files, the cache and failures ---------------------------------------------

TEST_F(SpriteDraw, MissingPictureIsLoggedOnceAndNotFatal) {
    // The log is shared by the whole process, so the test measures the growth from here and not an
    // absolute count.
    const std::size_t before = AssetLog::getInstance().failureCount();
    EXPECT_EQ(Sprite::create("no/such/picture-for-render-test.png"), nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), before + 1);
    EXPECT_EQ(Sprite::create("no/such/picture-for-render-test.png"), nullptr);
    // Sprites and sprite frames share the record of failed paths, so asking through the other
    // class adds no second entry.
    EXPECT_EQ(SpriteFrame::create("no/such/picture-for-render-test.png"), nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), before + 1);
    // A sprite asked to change to a missing picture keeps the one it has.
    Sprite* s = Sprite::createWithTexture(flatTexture(8, 8, kRed));
    s->setTexture("no/such/picture-for-render-test.png");
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    s->setPosition(20, 20);
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), kRed));
}

TEST_F(SpriteDraw, UnreadablePictureIsLogged) {
    const std::string path = ::testing::TempDir() + "render-not-a-png.png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a picture", f);
    // Closing the file flushes the buffered text to disk, so the loader finds a file that opens
    // but cannot be decoded.
    std::fclose(f);
    const std::size_t before = AssetLog::getInstance().failureCount();
    EXPECT_EQ(Sprite::create(path), nullptr);
    EXPECT_EQ(AssetLog::getInstance().failureCount(), before + 1);
    // A failed load leaves no entry under its path, so the cache does not hand out an empty
    // texture later.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(path), nullptr);
}

TEST_F(SpriteDraw, PictureFileLoadsAndDraws) {
    Image* img = Image::create(12, 6);
    img->fill(kBlue);
    img->fillRect(0, 0, 12, 3, Color4B(255, 255, 0, 255));  // yellow top half
    const std::string path = ::testing::TempDir() + "render-yellow-over-blue.png";
    ASSERT_TRUE(img->saveToFile(path));
    Sprite* s = Sprite::create(path);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getPicturePath(), path);
    EXPECT_EQ(s->getContentSize(), Size(12, 6));
    s->setPosition(20, 20);  // 14..25 x 17..22
    Image* f = drawFrame(s);
    // The yellow rows 0..2 are the upper half and land at world y 20..22, the blue ones at 17..19.
    // Probing 21 and 18 catches a picture loaded upside down.
    EXPECT_TRUE(near(worldPixel(f, 20, 21), Color4B(255, 255, 0, 255)));
    EXPECT_TRUE(near(worldPixel(f, 20, 18), kBlue));
}

TEST_F(SpriteDraw, CacheSharesTexturesAndPurgeDropsUnusedOnes) {
    Image* img = Image::create(4, 4);
    img->fill(kGreen);
    const std::string kept = ::testing::TempDir() + "render-cache-kept.png";
    const std::string dropped = ::testing::TempDir() + "render-cache-dropped.png";
    ASSERT_TRUE(img->saveToFile(kept));
    ASSERT_TRUE(img->saveToFile(dropped));
    auto& cache = TextureCache::getInstance();
    // The cache is shared between tests, so it is emptied first; the sizes 2, 1 and 0 checked
    // below depend on that.
    cache.removeAllTextures();
    Texture2D* t1 = cache.addImage(kept);
    ASSERT_NE(t1, nullptr);
    EXPECT_EQ(cache.addImage(kept), t1);
    EXPECT_EQ(cache.getTextureForKey(kept), t1);
    EXPECT_EQ(t1->getPath(), kept);
    ASSERT_NE(cache.addImage(dropped), nullptr);
    EXPECT_EQ(cache.size(), 2u);

    // The holder keeps the sprite alive across the drain below, and the sprite in turn keeps its
    // texture in use. The second texture has no such user.
    RefPtr<Sprite> holder(Sprite::create(kept));
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->getTexture(), t1);
    // Draw once so the purge also has renderer-side copies to free.
    holder->setPosition(20, 20);
    drawFrame(holder.get());
    // Objects made by the create functions are still held by the pool. Draining it lets go of
    // those temporary holds, so that the purge can tell which texture is really in use.
    AutoreleasePool::getInstance().drain();

    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.getTextureForKey(kept), t1);
    EXPECT_EQ(cache.getTextureForKey(dropped), nullptr);

    // Letting go of the sprite removes the last user outside the cache, so the next purge drops
    // the texture too. The plain pointer t1 must not be followed after that.
    holder = RefPtr<Sprite>();
    Director::getInstance()->purgeCachedData();
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(SpriteDraw, TexturesOutliveTheirRenderer) {
    // The test keeps its own reference, because it looks at the texture after the renderer is
    // gone.
    RefPtr<Texture2D> tex(flatTexture(8, 8, kRed));
    Sprite* s = Sprite::createWithTexture(tex.get());
    s->setPosition(20, 20);
    drawFrame(s);
    EXPECT_NE(tex->getBackendHandle(), nullptr);
    // Destroying the renderer must clear the handle it gave the texture; otherwise the texture
    // would go on pointing at a freed copy.
    renderer.reset();
    EXPECT_EQ(tex->getBackendHandle(), nullptr);
    renderer = SdlRenderer::create(window, kW, kH);
    ASSERT_NE(renderer, nullptr);
    // The Director is given a plain pointer, so the replacement has to be registered by hand.
    Director::getInstance()->setRenderer(renderer.get());
    // The texture still has its pixels in memory, so the new renderer can build its own copy on
    // the first draw.
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 20, 20), kRed));
}

}  // namespace
}  // namespace engine::testing
