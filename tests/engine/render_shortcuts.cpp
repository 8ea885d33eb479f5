// The renderer's shortcuts must leave the picture exactly as it was: opaque
// pictures drawn without blending, one texel to a pixel read without
// filtering, and frames drawn straight onto a window of the frame's size.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

class Shortcuts : public RenderFixture {
protected:
    // Black and white texels in turn, white at the top-left: any smoothing
    // between neighbours turns them grey.
    static Texture2D* checkerTexture(int w, int h) {
        Image* img = Image::create(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img->setPixel(x, y, (x + y) % 2 ? kBlack : kWhite);
        return Texture2D::createWithImage(img);
    }

    // The checker's colour at a world pixel, for a 16x16 sprite at (40, 40).
    static Color4B checkerAt(int x, int y, bool flipX = false, bool flipY = false) {
        const int tx = flipX ? 47 - x : x - 32, ty = flipY ? y - 32 : 47 - y;
        return (tx + ty) % 2 ? kBlack : kWhite;
    }

    static Sprite* at(Sprite* s, float x, float y) {
        s->setPosition(x, y);
        return s;
    }

    // Largest difference of any channel over the whole of two frames.
    static int largestDifference(const Image* a, const Image* b) {
        int worst = 0;
        for (std::size_t i = 0; i < a->getDataLen(); ++i)
            worst = std::max(worst, std::abs(int(a->getData()[i]) - int(b->getData()[i])));
        return worst;
    }
};

// --- opaque pictures --------------------------------------------------------------

TEST_F(Shortcuts, OpaquePicturesCoverWithoutBlendingAndLookTheSame) {
    struct Case {
        const char* what;
        Color4B picture;
        bool translucentCorner;  // one texel of alpha 254 in the corner
        uint8_t opacity;
        Color3B tint;
        BlendMode blend;
        bool unblended;
        Color4B want;  // the centre, over blue
    };
    const Case cases[] = {
        {"opaque", kRed, false, 255, {255, 255, 255}, BlendMode::Alpha, true, kRed},
        {"opaque and tinted", kWhite, false, 255, {128, 255, 0}, BlendMode::Alpha, true, {128, 255, 0, 255}},
        {"faded", kRed, false, 128, {255, 255, 255}, BlendMode::Alpha, false, {128, 0, 127, 255}},
        {"additive", kRed, false, 255, {255, 255, 255}, BlendMode::Additive, false, {255, 0, 255, 255}},
        {"one texel not quite opaque", kRed, true, 255, {255, 255, 255}, BlendMode::Alpha, false, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image* img = Image::create(12, 12);
        img->fill(c.picture);
        if (c.translucentCorner) img->setPixel(0, 0, Color4B(c.picture.r, c.picture.g, c.picture.b, 254));
        Sprite* s = at(Sprite::createWithTexture(Texture2D::createWithImage(img)), 40, 40);
        s->setOpacity(c.opacity);
        s->setColor(c.tint);
        s->setBlendMode(c.blend);
        Image* f = drawFrame(s, kBlue);
        EXPECT_EQ(renderer->getFrameStats().unblended, c.unblended ? 1u : 0u);
        EXPECT_TRUE(near(worldPixel(f, 40, 40), c.want));
        EXPECT_TRUE(near(worldPixel(f, 34, 45), c.want)) << "the corner texel";
        EXPECT_TRUE(near(worldPixel(f, 33, 40), kBlue)) << "nothing beside the picture";
        EXPECT_TRUE(near(worldPixel(f, 46, 40), kBlue));
    }
}

TEST_F(Shortcuts, OpacityIsDecidedAgainOnEachUpload) {
    Texture2D* tex = flatTexture(10, 10, kRed);
    Sprite* s = at(Sprite::createWithTexture(tex), 30, 30);  // x 25..34
    Image* f = drawFrame(s, kBlue);
    EXPECT_EQ(renderer->getFrameStats().unblended, 1u);
    EXPECT_TRUE(near(worldPixel(f, 30, 30), kRed));
    // A hole punched in the picture must let the background through again.
    tex->getImage()->fillRect(4, 4, 2, 2, Color4B(0, 0, 0, 0));
    tex->updateWithImage(tex->getImage());
    f = drawFrame(s, kBlue);
    EXPECT_EQ(renderer->getFrameStats().unblended, 0u);
    EXPECT_TRUE(near(worldPixel(f, 29, 30), kBlue)) << "the hole";
    EXPECT_TRUE(near(worldPixel(f, 26, 26), kRed));
}

TEST_F(Shortcuts, FlatColourAtFullAlphaNeedsNoBlending) {
    const Vec2 corners[4] = {{10, 10}, {30, 10}, {10, 20}, {30, 20}};
    for (uint8_t alpha : {uint8_t(255), uint8_t(128)}) {
        renderer->beginFrame(kBlue);
        renderer->drawQuad(nullptr, corners, Rect(0, 0, 1, 1), Color4B(255, 0, 0, alpha), BlendMode::Alpha);
        Image* f = renderer->readFrame();
        EXPECT_EQ(renderer->getFrameStats().unblended, alpha == 255 ? 1u : 0u) << int(alpha);
        EXPECT_TRUE(near(worldPixel(f, 20, 15), alpha == 255 ? kRed : Color4B(128, 0, 127, 255))) << int(alpha);
        renderer->endFrame();
    }
}

TEST_F(Shortcuts, CanvasPicturesAlwaysBlend) {
    // What a canvas holds is drawn on the renderer's side; a clear canvas
    // must not hide what is under it.
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    rt->end();
    Sprite* s = at(Sprite::createWithTexture(rt->getTexture()), 40, 40);
    Image* f = drawFrame(s, kBlue);
    EXPECT_EQ(renderer->getFrameStats().unblended, 0u);
    EXPECT_TRUE(near(worldPixel(f, 40, 40), kBlue));
}

// --- one texel to a pixel -----------------------------------------------------------

TEST_F(Shortcuts, OneTexelToAPixelIsReadWithoutFiltering) {
    struct Case {
        const char* what;
        float x;
        float scale;
        bool flipX, flipY;
        bool exact;
    };
    // The sprite is 16x16, anchored at its centre.
    const Case cases[] = {
        {"whole pixels", 40, 1, false, false, true},
        {"mirrored across", 40, 1, true, false, true},
        {"mirrored both ways", 40, 1, true, true, true},
        {"half a pixel off", 40.5f, 1, false, false, false},
        {"enlarged", 40, 2, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sprite* s = at(Sprite::createWithTexture(checkerTexture(16, 16)), c.x, 40);
        s->setScale(c.scale);
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        Image* f = drawFrame(s);
        EXPECT_EQ(renderer->getFrameStats().exact, c.exact ? 1u : 0u);
        if (c.exact) {
            // Every pixel is its texel, untouched: the pattern stays sharp.
            for (int y = 32; y < 48; ++y)
                for (int x = 32; x < 48; ++x)
                    ASSERT_EQ(worldPixel(f, x, y), checkerAt(x, y, c.flipX, c.flipY)) << x << "," << y;
        }
    }
}

TEST_F(Shortcuts, HalfAPixelOffStaysSmooth) {
    // Between two texels a smooth read takes half of each.
    Sprite* s = at(Sprite::createWithTexture(checkerTexture(16, 16)), 40.5f, 40);
    Image* f = drawFrame(s);
    EXPECT_TRUE(near(worldPixel(f, 40, 40), Color4B(128, 128, 128, 255), 3));
}

TEST_F(Shortcuts, SmoothAndSharpCopiesOfOnePictureInOneFrameKeepTheirOwnLook) {
    // Enlarged first, then at its own size after another picture (smooth
    // itself): the second draw's way of reading must not reach back to the
    // first, which is still waiting to be drawn.
    Texture2D* checker = checkerTexture(16, 16);
    Node* root = Node::create();
    Sprite* big = at(Sprite::createWithTexture(checker), 32, 48);
    big->setScale(3.5f);
    root->addChild(big);
    root->addChild(at(Sprite::createWithTexture(flatTexture(4, 4, kRed)), 120.5f, 90));
    root->addChild(at(Sprite::createWithTexture(checker), 100, 48));
    Image* f = drawFrame(root);
    EXPECT_EQ(renderer->getFrameStats().batches, 3u);
    EXPECT_EQ(renderer->getFrameStats().exact, 1u);
    int grey = 0;  // enlarged 3.5 times, most pixels fall between texels
    for (int x = 10; x < 54; ++x) {
        const Color4B c = worldPixel(f, x, 48);
        if (c.r > 40 && c.r < 215) ++grey;
    }
    EXPECT_GT(grey, 10) << "the enlarged copy is smooth";
    for (int x = 92; x < 108; ++x) ASSERT_EQ(worldPixel(f, x, 48), (x + 48) % 2 ? kWhite : kBlack) << x;
}

TEST_F(Shortcuts, SharpAndSmoothCopiesShareABatch) {
    Texture2D* checker = checkerTexture(16, 16);
    Node* root = Node::create();
    root->addChild(at(Sprite::createWithTexture(checker), 30, 48));
    Sprite* big = at(Sprite::createWithTexture(checker), 90, 48);
    big->setScale(2.5f);
    root->addChild(big);
    Image* f = drawFrame(root);
    EXPECT_EQ(renderer->getFrameStats().batches, 1u);
    EXPECT_EQ(renderer->getFrameStats().exact, 0u);
    // Read smoothly, the copy at its own size still shows every texel as it is.
    for (int x = 22; x < 38; ++x) ASSERT_EQ(worldPixel(f, x, 48), (x + 48) % 2 ? kWhite : kBlack) << x;
}

// --- clear margins ---------------------------------------------------------------------

// A picture with a clear margin round a soft-edged blob, and the same picture
// with its corner texels a hair off clear, which leaves nothing to cut.
Texture2D* marginPicture(bool keepWhole) {
    Image* img = Image::create(24, 20);
    img->fillRect(7, 5, 9, 8, Color4B(250, 160, 40, 255));
    img->fillRect(6, 5, 1, 8, Color4B(250, 160, 40, 120));  // a soft left edge
    img->setPixel(12, 4, Color4B(40, 60, 250, 255));        // a lone texel on top
    if (keepWhole)
        for (const auto& [x, y] : {std::pair{0, 0}, std::pair{23, 0}, std::pair{0, 19}, std::pair{23, 19}})
            img->setPixel(x, y, Color4B(0, 0, 0, 1));
    return Texture2D::createWithImage(img);
}

TEST_F(Shortcuts, ClearMarginsAreLeftOutWithoutChangingAPixel) {
    struct Case {
        const char* what;
        float x, y, scale, rotation;
        bool flipX, flipY;
    };
    const Case cases[] = {
        {"as it is", 40, 40, 1, 0, false, false},
        {"between pixels", 40.3f, 39.6f, 1, 0, false, false},
        {"enlarged", 60, 48, 3.7f, 0, false, false},
        {"shrunk", 40, 40, 0.6f, 0, false, false},
        {"turned", 64, 48, 2.2f, 33, false, false},
        {"mirrored and turned", 64, 48, 2.5f, -70, true, true},
    };
    Texture2D* cut = marginPicture(false);
    Texture2D* whole = marginPicture(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Image> frames[2];
        unsigned trimmed[2];
        for (int k = 0; k < 2; ++k) {
            Sprite* s = at(Sprite::createWithTexture(k == 0 ? cut : whole), c.x, c.y);
            s->setScale(c.scale);
            s->setRotation(c.rotation);
            s->setFlippedX(c.flipX);
            s->setFlippedY(c.flipY);
            frames[k] = drawFrame(s, Color4B(20, 90, 70, 255));
            trimmed[k] = renderer->getFrameStats().trimmed;
        }
        EXPECT_EQ(trimmed[0], 1u);
        EXPECT_EQ(trimmed[1], 0u);
        // The hair-clear corners may darken a pixel by one step, no more.
        EXPECT_LE(largestDifference(frames[0].get(), frames[1].get()), 1);
        int painted = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) painted += worldPixel(frames[0].get(), x, y).r > 100;
        EXPECT_GT(painted, 20) << "the blob is drawn";
    }
}

TEST_F(Shortcuts, AllClearPartsDrawNothing) {
    Image* img = Image::create(30, 10);
    img->fillRect(20, 0, 10, 10, kRed);  // the left two thirds stay clear
    Texture2D* tex = Texture2D::createWithImage(img);
    Sprite* clearPart = at(Sprite::createWithTexture(tex, Rect(0, 0, 10, 10)), 30, 30);
    Image* f = drawFrame(clearPart, kBlue);
    EXPECT_EQ(renderer->getFrameStats().batches, 0u);
    EXPECT_EQ(renderer->getFrameStats().trimmed, 1u);
    EXPECT_TRUE(near(worldPixel(f, 30, 30), kBlue));
    // The red third is the part worth drawing, whole.
    Sprite* redPart = at(Sprite::createWithTexture(tex, Rect(20, 0, 10, 10)), 30, 30);
    f = drawFrame(redPart, kBlue);
    EXPECT_EQ(renderer->getFrameStats().trimmed, 0u);
    for (int x : {25, 34}) EXPECT_TRUE(near(worldPixel(f, x, 30), kRed)) << x;
    EXPECT_TRUE(near(worldPixel(f, 24, 30), kBlue));
    // Fully clear pictures too, whatever the blend.
    Sprite* clear = at(Sprite::createWithTexture(flatTexture(30, 30, Color4B(255, 255, 255, 0))), 30, 30);
    clear->setBlendMode(BlendMode::Additive);
    f = drawFrame(clear, kBlue);
    EXPECT_EQ(renderer->getFrameStats().batches, 0u);
    EXPECT_TRUE(near(worldPixel(f, 30, 30), kBlue));
}

// --- straight onto the window ----------------------------------------------------------

class StraightToWindow : public Shortcuts {
protected:
    // A bit of everything: opaque, see-through, turned, enlarged, added,
    // clipped, and a canvas filled in the middle of the frame.
    void drawScene() {
        Node* root = Node::create();
        root->addChild(at(Sprite::createWithTexture(checkerTexture(24, 24)), 20, 20));
        Sprite* turned = at(Sprite::createWithTexture(flatTexture(30, 12, Color4B(40, 200, 90, 255))), 64, 48);
        turned->setRotation(33);
        turned->setScale(1.3f);
        root->addChild(turned);
        Sprite* faded = at(Sprite::createWithTexture(flatTexture(40, 20, kRed)), 80, 70);
        faded->setOpacity(150);
        root->addChild(faded);
        Sprite* glow = at(Sprite::createWithTexture(flatTexture(20, 20, Color4B(0, 80, 200, 255))), 100, 30);
        glow->setBlendMode(BlendMode::Additive);
        root->addChild(glow);
        renderer->beginFrame(Color4B(30, 30, 60, 255));
        root->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
        RenderTexture* rt = RenderTexture::create(20, 20);
        rt->beginWithClear(1, 1, 0, 0.5f);
        rt->end();
        rt->setPosition(30, 75);
        renderer->pushClip(Rect(0, 0, 36, 96));  // the canvas's right half is cut
        rt->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
        renderer->popClip();
    }
};

TEST_F(StraightToWindow, TheFrameReadsTheSameEitherWay) {
    drawScene();
    EXPECT_TRUE(renderer->drawsStraightToWindow());
    Image* straightBefore = renderer->readFrame();
    renderer->endFrame();
    RefPtr<Image> straight(renderer->readFrame());

    SDL_SetWindowSize(window, kW * 2, kH);  // letterboxed: through the texture
    drawScene();
    EXPECT_FALSE(renderer->drawsStraightToWindow());
    renderer->endFrame();
    RefPtr<Image> textured(renderer->readFrame());

    ASSERT_NE(straightBefore, nullptr);
    ASSERT_NE(straight.get(), nullptr);
    ASSERT_NE(textured.get(), nullptr);
    ASSERT_EQ(straight->getWidth(), textured->getWidth());
    ASSERT_EQ(straight->getHeight(), textured->getHeight());
    EXPECT_LE(largestDifference(straightBefore, straight.get()), 0) << "read before and after the frame is shown";
    EXPECT_LE(largestDifference(straight.get(), textured.get()), 1);
    // The scene really is there, not two empty frames alike.
    EXPECT_TRUE(near(worldPixel(textured.get(), 8, 8), kBlack));
    EXPECT_TRUE(near(worldPixel(textured.get(), 9, 8), kWhite));
    EXPECT_TRUE(near(worldPixel(textured.get(), 120, 90), Color4B(30, 30, 60, 255)));
    EXPECT_TRUE(near(worldPixel(textured.get(), 34, 75), Color4B(143, 143, 30, 255), 3)) << "half-yellow canvas";
    EXPECT_TRUE(near(worldPixel(textured.get(), 38, 75), Color4B(30, 30, 60, 255))) << "clipped away";

    SDL_SetWindowSize(window, kW, kH);  // back to the frame's size
    drawScene();
    EXPECT_TRUE(renderer->drawsStraightToWindow());
    renderer->endFrame();
}

TEST_F(StraightToWindow, SeeThroughFramesGoThroughTheTexture) {
    // A window may keep no alpha, so a frame that starts see-through keeps
    // to the texture and reads back with its alpha.
    Sprite* s = at(Sprite::createWithTexture(flatTexture(10, 10, kRed)), 20, 20);
    s->setOpacity(128);
    Image* f = drawFrame(s, Color4B(0, 0, 0, 0));
    EXPECT_FALSE(renderer->drawsStraightToWindow());
    EXPECT_TRUE(near(worldPixel(f, 20, 20), Color4B(255, 0, 0, 128)));
    EXPECT_TRUE(near(worldPixel(f, 40, 40), Color4B(0, 0, 0, 0)));
    drawFrame(s);
    EXPECT_TRUE(renderer->drawsStraightToWindow());
}

TEST_F(StraightToWindow, AWindowSmallerThanItSaysStillGetsWholeFrames) {
    // SDL's off-screen window keeps the surface it was made with whatever
    // size it is given, so its pixels must be checked, not its word.
    Director::getInstance()->setRenderer(nullptr);
    renderer.reset();
    SDL_SetWindowSize(window, kW * 2, kH * 2);
    renderer = SdlRenderer::create(window, kW * 2, kH * 2);
    ASSERT_NE(renderer, nullptr);
    Director::getInstance()->setRenderer(renderer.get());
    Sprite* corner = at(Sprite::createWithTexture(flatTexture(4, 4, kRed)), kW * 2 - 2, kH * 2 - 2);
    Image* f = drawFrame(corner, kBlue);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->getWidth(), kW * 2);
    EXPECT_TRUE(near(f->getPixel(kW * 2 - 1, 0), kRed)) << "top-right corner";
    EXPECT_TRUE(near(f->getPixel(0, kH * 2 - 1), kBlue)) << "bottom-left corner";
}

}  // namespace
}  // namespace engine::testing
