#include <filesystem>

#include "GameFixture.h"
#include "GrownUp.h"
#include "platform/PrintScreenManager.h"

using namespace gametest;
namespace fs = std::filesystem;

namespace {

class Photo : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(renderer, nullptr) << "off-screen drawing is needed";
        stage({MainLayer::getInstance(), UiLayer::getInstance()});
        picture = storeDir / "photo.png";
        fs::create_directories(storeDir);
        HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;",
                                                  [this] { return picture.string(); });
        HostMethods::getInstance().clearLog();
    }
    // A flat square of colour filling the screen view.
    void paintScreen(const Color4B& c) {
        MainLayer::getInstance()->removeAllChildren();
        Image* img = Image::create(16, 16);
        img->fill(c);
        Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(img));
        s->setPosition(512, 384);
        s->setScale(1024 / 16.0f, 768 / 16.0f);
        MainLayer::getInstance()->addUINode(s);
    }
    static Color4B centre(Image* img) {
        const uint8_t* p = img->getData() + (img->getHeight() / 2 * img->getWidth() + img->getWidth() / 2) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    PrintScreenManager* photos() { return PrintScreenManager::getInstance(); }
    fs::path picture;
};

TEST_F(Photo, TwoPhotosShareOneCanvasAndTheSecondShowsTheNewScreen) {
    paintScreen({220, 40, 40, 255});
    RenderTexture* first = photos()->printScreen();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(centre(first->newImage()), Color4B(220, 40, 40, 255));
    paintScreen({40, 60, 220, 255});
    RenderTexture* second = photos()->printScreen();
    EXPECT_EQ(second, first);
    EXPECT_EQ(centre(second->newImage()), Color4B(40, 60, 220, 255));
    EXPECT_EQ(second->getContentSize(), Size(1024, 768));
}

TEST_F(Photo, PhotoTwiceWritesOnceAndAsksTheHostTwice) {
    paintScreen({30, 160, 60, 255});
    photos()->printScreen();
    photos()->savePrintScreen();
    ASSERT_TRUE(fs::exists(picture));
    fs::remove(picture);
    photos()->savePrintScreen();
    EXPECT_FALSE(fs::exists(picture)) << "written once per photo";
    seconds(0.3);
    auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "savePrintScreen ()V"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getSDPictures ()Ljava/lang/String;"), 1);
    // A new photo is written again, and mailing it asks for mail.
    photos()->printScreen();
    photos()->sendEmailPrintScreen();
    ASSERT_TRUE(fs::exists(picture));
    Image* back = Image::createWithFile(picture.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWidth(), 1024);
    EXPECT_EQ(centre(back), Color4B(30, 160, 60, 255));
    seconds(0.3);
    EXPECT_EQ(hostCalls().back(), "sendEmailPrintScreen ()V");
}

TEST_F(Photo, NoPlaceFromTheHostWritesNothingAndCallsNothing) {
    HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;", [] { return std::string(); });
    photos()->printScreen();
    photos()->savePrintScreen();
    seconds(0.5);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"getSDPictures ()Ljava/lang/String;"}));
    EXPECT_FALSE(photos()->isSaved());
}

TEST_F(Photo, MissingPathMethodSkipsTheFileButStillCallsTheHost) {
    HostMethods::getInstance().removeMethod("getSDPictures", "()Ljava/lang/String;");
    photos()->printScreen();
    photos()->savePrintScreen();
    EXPECT_FALSE(fs::exists(picture));
    seconds(0.3);
    EXPECT_EQ(hostCalls().back(), "savePrintScreen ()V");
}

}  // namespace

#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "platform/PrintScreenView.h"

namespace {

class PhotoPanel : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        seconds(0.5);
        picture = storeDir / "panel.png";
        std::filesystem::create_directories(storeDir);
        HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;",
                                                  [this] { return picture.string(); });
        HostMethods::getInstance().clearLog();
    }
    PrintScreenView* panel() {
        for (Node* c : UiLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<PrintScreenView*>(c)) return p;
        return nullptr;
    }
    std::filesystem::path picture;
};

TEST_F(PhotoPanel, CameraButtonOpensThePanelThatSavesMailsAndCloses) {
    ButtonLayer* hud = ButtonLayer::getInstance();
    hud->onSave(nullptr);
    PrintScreenView* p = panel();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(hostCalls().front(), "hideBanner ()V");
    seconds(0.25);
    EXPECT_FALSE(EffectLayer::getInstance()->isVisible()) << "the flash is over";
    Node* ui = p->getUINode();
    ASSERT_NE(ui, nullptr);
    for (const char* n : {"png", "core", "close", "email", "photo"}) ASSERT_NE(ui->getChildByName(n), nullptr) << n;
    // The photo sits in the frame, showing the map without the panel.
    Node* png = ui->getChildByName("png");
    ASSERT_EQ(png->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<RenderTexture*>(png->getChildren().front()), nullptr);
    shot("photo-panel");
    tap(centreOf(ui->getChildByName("photo")));
    seconds(0.3);
    EXPECT_TRUE(std::filesystem::exists(picture));
    tap(centreOf(ui->getChildByName("email")));
    ASSERT_TRUE(passGate([this](int n) { frames(n); })) << "mail waits for a grown-up";
    seconds(0.3);
    auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getSDPictures ()Ljava/lang/String;"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "savePrintScreen ()V"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sendEmailPrintScreen ()V"), 1);
    HostMethods::getInstance().clearLog();
    tap(centreOf(ui->getChildByName("close")));
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showBanner ()V"}));
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(PhotoPanel, ButtonsStayRoundOnAStretchedPanel) {
    ButtonLayer::getInstance()->onSave(nullptr);
    Node* ui = panel()->getUINode();
    const float sx = ui->getScaleX(), sy = ui->getScaleY();
    ASSERT_NE(sx, sy);
    for (const char* n : {"close", "email", "photo"}) {
        Node* b = ui->getChildByName(n);
        EXPECT_NEAR(b->getScaleX() * sx, b->getScaleY() * sy, 1e-3) << n;
    }
}

TEST_F(PhotoPanel, PanelHearsTouchesBeforeEverythingElse) {
    ButtonLayer::getInstance()->onSave(nullptr);
    ASSERT_NE(panel(), nullptr);
    auto ordered = Director::getInstance()->getEventDispatcher()->orderedListeners(EventListener::Kind::TouchOneByOne);
    ASSERT_FALSE(ordered.empty());
    EXPECT_EQ(ordered.front()->getFixedPriority(), -5);
    tap({600, 400});  // on the map behind the panel
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    seconds(2.0);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
}

}  // namespace
