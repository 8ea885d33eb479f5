// Pictures of nodes about to show come into the driver a few a frame, from
// their files, before the frame that shows them; they look the same as
// pictures read at their first draw.
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Scheduler.h"
#include "engine/render/PictureWarmer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"

namespace engine::testing {
namespace {

class Warming : public RenderFixture {
protected:
    // Pictures of these sizes, each its own pattern, in files.
    struct Picture {
        int w, h;
    };
    void SetUp() override {
        RenderFixture::SetUp();
        // One over a frame's share alone, then three that share a frame, then one more.
        const Picture sizes[] = {{1000, 600}, {400, 400}, {400, 400}, {400, 400}, {250, 200}};
        root = RefPtr<Node>(Node::create());
        int i = 0;
        for (const Picture& p : sizes) {
            const std::string path = "/tmp/menagerie-warm-" + std::to_string(getpid()) + "-" + std::to_string(i) + ".png";
            Image* img = Image::create(p.w, p.h);
            for (int y = 0; y < p.h; ++y)
                for (int x = 0; x < p.w; ++x)
                    img->setPixel(x, y, {static_cast<uint8_t>(x * 7 + i * 40), static_cast<uint8_t>(y * 3),
                                         static_cast<uint8_t>(i * 50), static_cast<uint8_t>(x % 2 ? 255 : 100 + i)});
            ASSERT_TRUE(img->saveToFile(path));
            paths.push_back(path);
            Texture2D* tex = TextureCache::getInstance().addImage(path);
            ASSERT_NE(tex, nullptr);
            pictures.emplace_back(tex);
            // Scaled down into the small frame, side by side.
            Sprite* s = Sprite::createWithTexture(tex);
            s->setAnchorPoint(Vec2(0, 0));
            s->setScale(24.0f / static_cast<float>(p.w));
            s->setPosition(static_cast<float>(4 + 24 * i), 10);
            root->addChild(s);
            ++i;
        }
        root->setVisible(false);
    }
    void TearDown() override {
        warmer.stop();
        RenderFixture::TearDown();
        for (const std::string& p : paths) unlink(p.c_str());
    }
    // One frame's logic, as the game's loop runs it before drawing.
    unsigned long long tickSending() {
        const auto before = renderer->getUploadedPixels();
        Director::getInstance()->tick(1.0 / 60);
        return renderer->getUploadedPixels() - before;
    }
    static bool inDriver(Texture2D* tex) {
        return tex->getBackendHandle() != nullptr && tex->getUploadedVersion() == tex->getVersion();
    }

    RefPtr<Node> root;
    std::vector<RefPtr<Texture2D>> pictures;
    std::vector<std::string> paths;
    PictureWarmer warmer;
};

TEST_F(Warming, AHiddenNodesPicturesComeAFewAFrameAfterTheDelayAndLookTheSame) {
    drawFrame(nullptr);
    warmer.start({root}, 0.25f);
    for (int f = 0; f < 14; ++f) EXPECT_EQ(tickSending(), 0u) << "frame " << f << ", before the delay";
    // Frame by frame: the big one alone, then three, then the last.
    const unsigned long long big = 1000 * 600, square = 400 * 400, last = 250 * 200;
    std::vector<unsigned long long> sent;
    for (int f = 0; f < 10 && warmer.isWarming(); ++f) sent.push_back(tickSending());
    EXPECT_EQ(sent, (std::vector<unsigned long long>{big, 3 * square, last}));
    for (const RefPtr<Texture2D>& tex : pictures) EXPECT_TRUE(inDriver(tex.get())) << tex->getPath();
    // The frame that shows them reads none, and looks as one that read them then.
    root->setVisible(true);
    const auto before = renderer->getUploadedPixels();
    RefPtr<Image> warmed(drawFrame(root.get()));
    EXPECT_EQ(renderer->getUploadedPixels(), before);
    for (const RefPtr<Texture2D>& tex : pictures) tex->releaseBackend();
    renderer->drawNextFrameInFull();
    RefPtr<Image> readAtDraw(drawFrame(root.get()));
    EXPECT_GT(renderer->getUploadedPixels(), before);
    ASSERT_EQ(warmed->getDataLen(), readAtDraw->getDataLen());
    EXPECT_EQ(std::memcmp(warmed->getData(), readAtDraw->getData(), warmed->getDataLen()), 0);
}

TEST_F(Warming, OnlyWhatWouldDrawIsSentAndNothingTwice) {
    // Drawn in the frame on screen: in the driver already, costs no frame.
    Node* shownRoot = Node::create();
    Sprite* onScreen = Sprite::createWithTexture(pictures[4].get());
    shownRoot->addChild(onScreen);
    drawFrame(shownRoot);
    ASSERT_TRUE(inDriver(pictures[4].get()));
    // A target's pixels live in the driver; a clear sprite draws nothing;
    // a hidden one under the hidden root would not show with it.
    RefPtr<RenderTexture> target(RenderTexture::create(20, 20));
    target->beginWithClear(0, 0, 1, 1);
    target->end();
    root->addChild(Sprite::createWithTexture(target->getTexture()));
    root->getChildren()[0]->setOpacity(0);
    root->getChildren()[1]->setVisible(false);
    const auto before = renderer->getUploadedPixels();
    warmer.start({root}, 0);
    for (int f = 0; f < 10 && warmer.isWarming(); ++f) tickSending();
    EXPECT_FALSE(warmer.isWarming());
    EXPECT_EQ(renderer->getUploadedPixels() - before, 2u * 400 * 400) << "the two squares still to show";
    EXPECT_FALSE(inDriver(pictures[0].get()));
    EXPECT_FALSE(inDriver(pictures[1].get()));
    EXPECT_FALSE(root->isVisible()) << "hidden as it was";
}

TEST_F(Warming, StoppedWhatIsLeftIsReadAtItsFirstDraw) {
    warmer.start({root}, 0);
    EXPECT_EQ(tickSending(), 1000u * 600);
    warmer.stop();
    for (int f = 0; f < 5; ++f) EXPECT_EQ(tickSending(), 0u);
    EXPECT_FALSE(inDriver(pictures[1].get()));
    root->setVisible(true);
    const auto before = renderer->getUploadedPixels();
    drawFrame(root.get());
    EXPECT_EQ(renderer->getUploadedPixels() - before, 3u * 400 * 400 + 250 * 200);
    for (const RefPtr<Texture2D>& tex : pictures) EXPECT_TRUE(inDriver(tex.get()));
}

}  // namespace
}  // namespace engine::testing
