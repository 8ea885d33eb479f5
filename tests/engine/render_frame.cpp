// The frame itself: pictures to and from files, window letterboxing and the
// mapping of window positions back to the world.
#include "RenderFixture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

using FrameTest = RenderFixture;

TEST_F(FrameTest, PngKeepsEveryChannelIncludingAlpha) {
    Image* img = Image::create(3, 2);
    const Color4B px[6] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                           {10, 20, 30, 40}, {255, 255, 255, 255}, {1, 2, 3, 200}};
    for (int i = 0; i < 6; ++i) img->setPixel(i % 3, i / 3, px[i]);
    const std::string path = ::testing::TempDir() + "render-roundtrip.png";
    ASSERT_TRUE(img->saveToFile(path));
    Image* back = Image::createWithFile(path);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->getWidth(), 3);
    ASSERT_EQ(back->getHeight(), 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back->getPixel(i % 3, i / 3), px[i]) << i;

    // Without alpha every pixel comes back opaque.
    const std::string opaque = ::testing::TempDir() + "render-roundtrip-opaque.png";
    ASSERT_TRUE(img->saveToFile(opaque, false));
    Image* flat = Image::createWithFile(opaque);
    ASSERT_NE(flat, nullptr);
    EXPECT_EQ(flat->getPixel(1, 0), Color4B(0, 255, 0, 255));

    // The same bytes load from memory too.
    RefPtr<Image> mem(Image::create(1, 1));
    ASSERT_TRUE(mem->initWithPngData(FileUtils::getInstance().getContents(path)));
    EXPECT_EQ(mem->getPixel(0, 1), px[3]);
    EXPECT_FALSE(mem->initWithPngData("not a png"));
}

TEST_F(FrameTest, BadSizesMakeNoPicture) {
    EXPECT_EQ(Image::create(0, 4), nullptr);
    EXPECT_EQ(Image::create(4, -1), nullptr);
    Image* img = Image::create(2, 2);
    EXPECT_EQ(img->getPixel(5, 0), Color4B(0, 0, 0, 0));
    img->setPixel(-1, 0, Color4B(1, 1, 1, 1));  // ignored, not a crash
    img->fillRect(-5, -5, 6, 6, Color4B(9, 9, 9, 9));
    EXPECT_EQ(img->getPixel(0, 0), Color4B(9, 9, 9, 9));
    EXPECT_EQ(img->getPixel(1, 1), Color4B(0, 0, 0, 0));
}

TEST_F(FrameTest, FrameReadsBackAtFrameSizeWhateverTheWindow) {
    struct Case {
        int winW, winH;
    };
    for (const Case c : {Case{kW, kH}, Case{kW * 2, kH}, Case{kW / 2, kH / 2}, Case{300, 400}}) {
        SDL_SetWindowSize(window, c.winW, c.winH);
        Sprite* s = Sprite::createWithTexture(flatTexture(4, 4, Color4B(0, 255, 0, 255)));
        s->setPosition(kW - 2, kH - 2);  // the top-right corner
        Image* f = drawFrame(s);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->getWidth(), kW);
        EXPECT_EQ(f->getHeight(), kH);
        EXPECT_TRUE(near(f->getPixel(kW - 1, 0), Color4B(0, 255, 0, 255))) << c.winW << "x" << c.winH;
    }
}

TEST_F(FrameTest, WindowPositionsMapThroughTheLetterbox) {
    struct Case {
        int winW, winH;
        int x, y;      // window position, y down
        Vec2 world;
    };
    const Case cases[] = {
        {kW, kH, 0, 0, {0, kH}},
        {kW, kH, 10, kH - 20, {10, 20}},
        // Twice as wide: bars of kW / 2 on either side.
        {kW * 2, kH, kW / 2, 0, {0, kH}},
        {kW * 2, kH, kW / 2 + 30, kH / 2, {30, kH / 2}},
        {kW * 2, kH, 0, 0, {-kW / 2.0f, kH}},
        // Half size: everything scales by two.
        {kW / 2, kH / 2, kW / 4, kH / 4, {kW / 2, kH / 2}},
        // Taller than wide: bars above and below.
        {kW, kH * 3, 0, kH, {0, kH}},
        {kW, kH * 3, kW, kH * 2, {kW, 0}},
    };
    for (const auto& c : cases) {
        SDL_SetWindowSize(window, c.winW, c.winH);
        Vec2 w = renderer->windowToWorld(c.x, c.y);
        EXPECT_NEAR(w.x, c.world.x, 0.01) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
        EXPECT_NEAR(w.y, c.world.y, 0.01) << c.winW << "x" << c.winH << " at " << c.x << "," << c.y;
    }
}

TEST_F(FrameTest, RendererNamesAnAcceleratedDriver) {
    // Software drawing would mean Mesa's EGL could not be reached.
    EXPECT_TRUE(renderer->getDriverName() == "opengl" || renderer->getDriverName() == "opengles2")
        << renderer->getDriverName();
    EXPECT_EQ(renderer->getFrameSize(), Size(kW, kH));
    EXPECT_EQ(renderer->getTargetSize(), Size(kW, kH));
    EXPECT_EQ(SdlRenderer::create(nullptr, kW, kH), nullptr);
    EXPECT_EQ(SdlRenderer::create(window, 0, kH), nullptr);
}

}  // namespace
}  // namespace engine::testing
