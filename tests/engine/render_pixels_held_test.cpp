// A picture from a file keeps its decoded pixels only until they are
// uploaded; whoever asks for them later gets them back from the file, and
// painting keeps them. Render targets keep none at all.
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "RenderFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/render/PixelPool.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kClear{0, 0, 0, 0};
constexpr Color4B kHalfOrange{200, 100, 50, 128};

class HeldPixels : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        path = "/tmp/menagerie-held-" + std::to_string(getpid()) + ".png";
        Image* img = Image::create(40, 30);
        img->fill(kRed);
        img->fillRect(30, 0, 10, 30, kHalfOrange);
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
    // Known by its size alone until it is drawn: nothing decoded, nothing uploaded.
    EXPECT_EQ(tex->getContentSize(), Size(40, 30));
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(TextureCache::getInstance().pixelBytes(), 0u);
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

TEST_F(HeldPixels, UploadLeavesStraightPixelsToWhoeverHoldsThem) {
    // Drawn from the file's own pixels, which go: the file gives them back
    // unmultiplied.
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    Sprite* s = placed(tex);
    Image* frame = drawFrame(s);
    EXPECT_TRUE(near(worldPixel(frame, 55, 25), Color4B{100, 50, 25, 255}));
    EXPECT_FALSE(tex->holdsPixels());
    EXPECT_EQ(tex->getImage()->getPixel(35, 3), kHalfOrange);
    // Pixels someone else also holds stay as they were.
    RefPtr<Image> shared(Image::create(40, 30));
    shared->fill(kHalfOrange);
    auto* own = new Texture2D();
    own->initWithImage(shared.get());
    own->setPath(path);
    own->setReloadable(true);
    AutoreleasePool::getInstance().drain();
    frame = drawFrame(placed(own));
    EXPECT_TRUE(near(worldPixel(frame, 25, 25), Color4B{100, 50, 25, 255}));
    EXPECT_EQ(shared->getPixel(3, 3), kHalfOrange);
    own->release();
}

TEST_F(HeldPixels, PixelsAskedForBeforeTheFirstUploadAreStraight) {
    // Asked for before any draw: read from the file as they are, colour
    // not yet times alpha.
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_FALSE(tex->holdsPixels());
    Image* img = tex->getImage();
    ASSERT_NE(img, nullptr);
    EXPECT_FALSE(img->isPremultiplied());
    EXPECT_EQ(img->getPixel(35, 3), kHalfOrange);
    EXPECT_EQ(img->getPixel(3, 3), kRed);
    // And drawn from them, multiplied once, not twice.
    EXPECT_TRUE(near(worldPixel(drawFrame(placed(tex)), 55, 25), Color4B{100, 50, 25, 255}));
}

TEST_F(HeldPixels, PicturesLetGoPassTheirBufferToTheNextAndNoneOutlivesTheFrame) {
    PixelPool::clear();
    const std::string other = path + ".green.png";
    Image* img = Image::create(40, 30);
    img->fill(kGreen);
    img->fillRect(0, 0, 5, 5, kClear);
    ASSERT_TRUE(img->saveToFile(other));
    Texture2D* first = TextureCache::getInstance().addImage(path);
    Texture2D* second = TextureCache::getInstance().addImage(other);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(PixelPool::spareBytes(), 0u) << "nothing is decoded before it is drawn";
    // Both drawn in one frame, each read as it is first drawn.
    renderer->beginFrame({0, 0, 0, 255});
    Sprite* aside = placed(first);
    aside->setPosition(70, 20);
    aside->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    EXPECT_GE(PixelPool::spareBytes(), 40u * 30 * 4) << "uploaded and let go: its buffer is the spare";
    // The next picture decodes into it: nothing of the first shows through.
    placed(second)->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
    renderer->endFrame();
    Image* frame = renderer->readFrame();
    EXPECT_TRUE(near(worldPixel(frame, 40, 35), kGreen));
    EXPECT_TRUE(near(worldPixel(frame, 21, 48), Color4B{0, 0, 0, 255})) << "the clear corner shows what is under it";
    EXPECT_EQ(second->getImage()->getPixel(30, 3), kGreen);
    EXPECT_EQ(second->getImage()->getPixel(2, 2), kClear);
    EXPECT_EQ(PixelPool::spareBytes(), 0u) << "a frame shown lets the spare go";
    unlink(other.c_str());
}

// A scene covered whole lets its pictures leave the driver; drawn again, each
// comes back from wherever it can (its file, or the pixels kept for painting)
// and looks the same. What the last frame drew, and render targets, stay.
TEST_F(HeldPixels, PicturesTheLastFrameDidNotDrawLeaveTheDriverAndComeBackTheSame) {
    Texture2D* file = TextureCache::getInstance().addImage(path);
    ASSERT_NE(file, nullptr);
    Texture2D* painted = flatTexture(40, 30, kRed);
    painted->getImage()->fillRect(0, 0, 10, 30, kGreen);
    painted->updateRegion(0, 0, 10, 30);
    RefPtr<RenderTexture> target(RenderTexture::create(40, 30));
    target->beginWithClear(0, 0, 1, 1);
    target->end();
    Texture2D* still = flatTexture(8, 8, kGreen);
    RefPtr<Node> scene(Node::create());
    Sprite* a = placed(file);
    Sprite* b = placed(painted);
    b->setPosition(70, 20);
    Sprite* c = Sprite::createWithTexture(target->getTexture());
    c->setAnchorPoint(Vec2(0, 0));
    c->setPosition(20, 55);
    Sprite* d = placed(still);
    d->setPosition(110, 80);
    for (Sprite* s : {a, b, c, d}) scene->addChild(s);
    RefPtr<Image> before(drawFrame(scene.get()));
    // The next frame shows only the still one; then the unseen go.
    for (Sprite* s : {a, b, c}) s->setVisible(false);
    drawFrame(scene.get());
    renderer->releaseUndrawn();
    EXPECT_EQ(file->getBackendHandle(), nullptr);
    EXPECT_EQ(painted->getBackendHandle(), nullptr);
    EXPECT_NE(target->getTexture()->getBackendHandle(), nullptr) << "a target's pixels live only in the driver";
    EXPECT_NE(still->getBackendHandle(), nullptr) << "drawn in the frame on screen";
    for (Sprite* s : {a, b, c}) s->setVisible(true);
    RefPtr<Image> after(drawFrame(scene.get()));
    for (auto [x, y] : {std::pair{25, 25}, {55, 25}, {75, 25}, {105, 25}, {30, 60}, {112, 82}})
        EXPECT_EQ(worldPixel(after.get(), x, y), worldPixel(before.get(), x, y)) << x << "," << y;
    EXPECT_FALSE(file->holdsPixels()) << "read again for the upload alone";
    EXPECT_TRUE(painted->holdsPixels());
}

TEST_F(HeldPixels, TheVideoFormatsProgramsGoAndPicturesStillDraw) {
    if (renderer->getDriverName() != "opengl") GTEST_SKIP() << "only SDL's OpenGL renderer makes them";
    EXPECT_GT(renderer->getVideoProgramsDropped(), 0);
    Image* frame = drawFrame(placed(TextureCache::getInstance().addImage(path)), kGreen);
    EXPECT_TRUE(near(worldPixel(frame, 25, 25), kRed));
    EXPECT_TRUE(near(worldPixel(frame, 55, 25), Color4B{100, 177, 25, 255})) << "blended over the green";
    EXPECT_TRUE(near(worldPixel(frame, 5, 5), kGreen)) << "the clear colour, a flat fill";
}

TEST_F(HeldPixels, APictureDamagedPastItsHeaderIsLoggedAtItsFirstDrawAndDrawsNothing) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(bytes.size(), 60u);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes.substr(0, bytes.size() - 30);  // the last of its pixels and the end
    }
    AssetLog::getInstance().clear();
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    ASSERT_NE(tex, nullptr) << "its header is whole";
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
    Sprite* s = placed(tex);
    EXPECT_EQ(worldPixel(drawFrame(s), 25, 25), Color4B(0, 0, 0, 255));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
    // Not read again every frame.
    EXPECT_EQ(worldPixel(drawFrame(s), 25, 25), Color4B(0, 0, 0, 255));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 1u);
    AssetLog::getInstance().clear();
}

TEST_F(HeldPixels, ARenderTargetHoldsNoPixelsAndStartsClear) {
    {
        RefPtr<RenderTexture> used(RenderTexture::create(40, 30));
        used->beginWithClear(1, 0, 0, 1);
        used->end();
        EXPECT_FALSE(used->getTexture()->holdsPixels());
        EXPECT_EQ(RefPtr<Image>(used->newImage())->getPixel(5, 5), kRed);
    }
    AutoreleasePool::getInstance().drain();
    // A new one of the same size, never cleared, shows nothing of the last.
    RefPtr<RenderTexture> fresh(RenderTexture::create(40, 30));
    RefPtr<Image> img(fresh->newImage());
    ASSERT_NE(img.get(), nullptr);
    for (auto [x, y] : {std::pair{0, 0}, {20, 15}, {39, 29}}) EXPECT_EQ(img->getPixel(x, y), kClear);
    EXPECT_FALSE(fresh->getTexture()->holdsPixels());
}

TEST_F(HeldPixels, ATargetLetGoWhileAnotherIsDrawnIntoLeavesThatOneDrawnInto) {
    RefPtr<RenderTexture> gone(RenderTexture::create(40, 30));
    gone->beginWithClear(0, 0, 1, 1);
    gone->end();
    AutoreleasePool::getInstance().drain();
    RefPtr<RenderTexture> kept(RenderTexture::create(40, 30));
    Sprite* red = placed(flatTexture(40, 30, kRed));
    red->setPosition(0, 0);
    kept->begin();
    renderer->pushClip(Rect(0, 0, 20, 30));
    gone = RefPtr<RenderTexture>();  // deleted halfway through
    kept->draw(red);
    renderer->popClip();
    kept->end();
    RefPtr<Image> img(kept->newImage());
    EXPECT_EQ(img->getPixel(5, 15), kRed);
    EXPECT_EQ(img->getPixel(35, 15), kClear) << "the clip holds after the other target went";
}

}  // namespace
}  // namespace engine::testing
