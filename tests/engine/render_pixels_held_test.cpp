// A picture from a file keeps its decoded pixels only until they are
// uploaded; whoever asks for them later gets them back from the file, and
// painting keeps them.
#include <unistd.h>

#include <string>

#include "RenderFixture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};

class HeldPixels : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        path = "/tmp/menagerie-held-" + std::to_string(getpid()) + ".png";
        Image* img = Image::create(40, 30);
        img->fill(kRed);
        ASSERT_TRUE(img->saveToFile(path));
    }
    void TearDown() override {
        RenderFixture::TearDown();
        unlink(path.c_str());
    }
    Sprite* placed(Texture2D* tex) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(20, 20);
        return s;
    }
    std::string path;
};

TEST_F(HeldPixels, AFilePictureLetsItsPixelsGoOnceUploaded) {
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    ASSERT_NE(tex, nullptr);
    // Taken in by the renderer as it loads: never held twice.
    EXPECT_FALSE(tex->holdsPixels());
    Sprite* s = placed(tex);
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 25, 25), kRed));
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(TextureCache::getInstance().heldPixelBytes(), 0u);
    EXPECT_EQ(TextureCache::getInstance().pixelBytes(), 40u * 30 * 4);
    // A new renderer uploads it again, from the file.
    Director::getInstance()->setRenderer(nullptr);
    renderer.reset();
    renderer = SdlRenderer::create(window, kW, kH);
    Director::getInstance()->setRenderer(renderer.get());
    EXPECT_TRUE(near(worldPixel(drawFrame(s), 25, 25), kRed));
    EXPECT_FALSE(tex->holdsPixels());
}

TEST_F(HeldPixels, PixelsAskedForComeBackAndStayForPainting) {
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    Sprite* s = placed(tex);
    drawFrame(s);
    Image* img = tex->getImage();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getPixel(3, 3), kRed);
    img->fillRect(0, 0, 10, 30, kGreen);
    tex->updateRegion(0, 0, 10, 30);
    Image* frame = drawFrame(s);
    EXPECT_TRUE(near(worldPixel(frame, 25, 25), kGreen));
    EXPECT_TRUE(near(worldPixel(frame, 35, 25), kRed));
    EXPECT_TRUE(tex->holdsPixels());
    EXPECT_EQ(tex->getImage(), img);
}

}  // namespace
}  // namespace engine::testing
