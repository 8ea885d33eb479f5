/*
 * Follows a photo from the drawn screen to a PNG file and on to the host that shows or mails it. A
 * capture is held by PrintScreenManager; a press then asks the host for a path, writes the file if
 * this photo has none yet, and calls the host to save or mail. The first fixture drives the
 * manager directly with flat colours, the second goes through the panel's buttons, and the third
 * puts the real desktop host behind that panel. The tests judge by the host's call log, which the
 * fixtures clear at the end of their set-up, and let game time run before they look for the last
 * call.
 */
#include <filesystem>
#include <fstream>

#include "GameFixture.h"
#include "GrownUp.h"
#include "platform/PrintScreenManager.h"

using namespace gametest;
namespace fs = std::filesystem;

namespace {

// Works without launching the game: the two layers are staged by hand and the tests paint what the
// photo should show.
class Photo : public GameFixture {
protected:
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to draw
        // without a renderer.
        ASSERT_NE(renderer, nullptr) << "off-screen drawing is needed";
        stage({MainLayer::getInstance(), UiLayer::getInstance()});
        picture = storeDir / "photo.png";
        fs::create_directories(storeDir);
        // The answer is read from picture at the time of the call, so a test can move the photo's
        // place by assigning to picture, without registering again.
        HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;",
                                                  [this] { return picture.string(); });
        HostMethods::getInstance().clearLog();
    }
    // A flat square of colour filling the screen view.
    void paintScreen(const Color4B& c) {
        // The old square is removed first, so the screen holds one colour and an old photo cannot
        // pass for a new one.
        MainLayer::getInstance()->removeAllChildren();
        Image* img = Image::create(16, 16);
        img->fill(c);
        Sprite* s = Sprite::createWithTexture(Texture2D::createWithImage(img));
        s->setPosition(512, 384);
        // The 16 by 16 image is stretched 64 times across and 48 times down to cover 1024 by 768
        // around its centre at (512, 384).
        s->setScale(1024 / 16.0f, 768 / 16.0f);
        MainLayer::getInstance()->addUINode(s);
    }
    // Expects four bytes to a pixel in rows without padding. For 1024 by 768 the middle pixel is
    // 384 * 1024 + 512 = 393728, which starts at byte 1574912.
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
    // The first photo has to be read before the second is taken: both calls return the same
    // canvas, and the second drawing replaces the first.
    EXPECT_EQ(centre(first->newImage()), Color4B(220, 40, 40, 255));
    paintScreen({40, 60, 220, 255});
    RenderTexture* second = photos()->printScreen();
    EXPECT_EQ(second, first);
    EXPECT_EQ(centre(second->newImage()), Color4B(40, 60, 220, 255));
    EXPECT_EQ(second->getContentSize(), Size(1024, 768));
}

TEST_F(Photo, AFrameOfAnotherSizeGetsACanvasOfItsOwn) {
    paintScreen({220, 40, 40, 255});
    ASSERT_NE(photos()->printScreen(), nullptr);
    // A canvas of the old size cannot serve the new frame, so size decides whether it is used
    // again. Going back to the fixture's size must give 1024 by 768 once more, not the 800 by 600
    // canvas of the call before.
    Director::getInstance()->setWinSize({800, 600});
    RenderTexture* canvas = photos()->printScreen();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getContentSize(), Size(800, 600));
    Director::getInstance()->setWinSize(winSize());
    EXPECT_EQ(photos()->printScreen()->getContentSize(), Size(1024, 768));
}

TEST_F(Photo, PhotoTwiceWritesOnceAndAsksTheHostTwice) {
    paintScreen({30, 160, 60, 255});
    photos()->printScreen();
    photos()->savePrintScreen();
    ASSERT_TRUE(fs::exists(picture));
    // Removing the file makes a second write visible: if the next press wrote again, the file
    // would be back. The host is still called for both presses, but asked for the path just once.
    fs::remove(picture);
    photos()->savePrintScreen();
    EXPECT_FALSE(fs::exists(picture)) << "written once per photo";
    seconds(0.3);
    auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "savePrintScreen ()V"), 2);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getSDPictures ()Ljava/lang/String;"), 1);
    // A new photo is written again, and mailing it asks for mail.
    photos()->printScreen();
    // The new capture ends the "already written" state, so mailing writes the file itself, with no
    // save press before it.
    photos()->sendEmailPrintScreen();
    ASSERT_TRUE(fs::exists(picture));
    Image* back = Image::createWithFile(picture.string());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getWidth(), 1024);
    // PNG loses nothing, so the colour read back can be compared exactly.
    EXPECT_EQ(centre(back), Color4B(30, 160, 60, 255));
    seconds(0.3);
    EXPECT_EQ(hostCalls().back(), "sendEmailPrintScreen ()V");
}

TEST_F(Photo, NoPlaceFromTheHostWritesNothingAndCallsNothing) {
    // Takes the place of the answer given in SetUp, as name and signature are the same. An empty
    // path means there is nowhere to keep the photo.
    HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;", [] { return std::string(); });
    photos()->printScreen();
    EXPECT_EQ(photos()->savePrintScreen(), PrintScreenManager::Outcome::NoPlace);
    seconds(0.5);
    // Comparing the whole log after half a second also catches a host call that comes late.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"getSDPictures ()Ljava/lang/String;"}));
    EXPECT_FALSE(photos()->isSaved());
}

TEST_F(Photo, AFileThatCannotBeWrittenIsNotHandedOnAndTheNextPressWritesAgain) {
    paintScreen({30, 160, 60, 255});
    photos()->printScreen();
    std::ofstream(storeDir / "blocked") << "a file, not a folder";
    // The parent of this path is a plain file, so the photo cannot be opened for writing whoever
    // runs the test.
    picture = storeDir / "blocked" / "photo.png";
    EXPECT_EQ(photos()->sendEmailPrintScreen(), PrintScreenManager::Outcome::NotWritten);
    EXPECT_EQ(photos()->savePrintScreen(), PrintScreenManager::Outcome::NotWritten);
    seconds(0.5);
    // Two path requests for two presses: a failed write is not remembered as done, so each press
    // starts again from the question.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>(2, "getSDPictures ()Ljava/lang/String;")))
        << "no gallery and no mail for a photo that is not there";
    EXPECT_FALSE(photos()->isSaved());
    // The path that failed is kept, so a message can still name it.
    EXPECT_EQ(photos()->getLastPath(), picture.string());
    picture = storeDir / "photo.png";
    // No new photo is taken here; the one captured before the failures is still held and can be
    // written.
    EXPECT_EQ(photos()->savePrintScreen(), PrintScreenManager::Outcome::Handed);
    EXPECT_TRUE(fs::exists(picture));
    seconds(0.3);
    EXPECT_EQ(hostCalls().back(), "savePrintScreen ()V");
}

TEST_F(Photo, PhotoThenMailInQuickSuccessionAsksForEachOnce) {
    photos()->printScreen();
    photos()->savePrintScreen();
    seconds(0.1);
    photos()->sendEmailPrintScreen();
    seconds(0.5);
    // The mail press uses the file that the save press wrote, so the path is asked for once. The
    // save call is neither lost nor repeated when mail follows a tenth of a second later.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"getSDPictures ()Ljava/lang/String;", "savePrintScreen ()V",
                                                     "sendEmailPrintScreen ()V"}));
}

TEST_F(Photo, MissingPathMethodSkipsTheFileButStillCallsTheHost) {
    // A host without the method is not the same as one that answers with an empty path: here no
    // file is written, yet the save call still goes out.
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
#include "engine/text/Translate.h"
#include "platform/PrintScreenView.h"

namespace {

// Plays on the map scene of the running game and reaches the manager through the panel's own
// buttons.
class PhotoPanel : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Game time for the start to play out before the change of scene, and half a second more
        // for the map to settle.
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        seconds(0.5);
        picture = storeDir / "panel.png";
        std::filesystem::create_directories(storeDir);
        HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;",
                                                  [this] { return picture.string(); });
        HostMethods::getInstance().clearLog();
    }
    // Finds the panel by its type among the direct children of UiLayer. Null means it is closed,
    // so this also serves as the check that it has gone.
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
    // Fatal for each name, because the nodes are used below without another check.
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
    // The tap on email only brings up the gate; the mail request goes on once it is passed. The
    // gate helper is given a way to run frames, as it needs the game to move on.
    ASSERT_TRUE(passGate([this](int n) { frames(n); })) << "mail waits for a grown-up";
    seconds(0.3);
    auto calls = hostCalls();
    // One path request for both buttons: mail sends the file the photo button has already written.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "getSDPictures ()Ljava/lang/String;"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "savePrintScreen ()V"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sendEmailPrintScreen ()V"), 1);
    // Emptied so that showBanner can be checked as the one call that closing makes.
    HostMethods::getInstance().clearLog();
    tap(centreOf(ui->getChildByName("close")));
    // Closing removes the panel at once, so p and ui must not be used from here on.
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showBanner ()V"}));
    // The message after the check is built only when it fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(PhotoPanel, NoPlaceForPhotosShowsTheSadSignUntilAPressSucceeds) {
    HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;", [] { return std::string(); });
    ButtonLayer::getInstance()->onSave(nullptr);
    PrintScreenView* p = panel();
    Node* ui = p->getUINode();
    tap(centreOf(ui->getChildByName("photo")));
    Node* sign = p->getNotKeptSign();
    ASSERT_NE(sign, nullptr);
    auto* words = dynamic_cast<Label*>(sign->getChildByName("words"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), tr("There is no place to keep photos on this device."));
    seconds(5);
    // Looked up again instead of using the old sign pointer, since the faded sign is no longer the
    // panel's.
    EXPECT_EQ(p->getNotKeptSign(), nullptr) << "it fades after a while";
    tap(centreOf(ui->getChildByName("email")));
    ASSERT_TRUE(passGate([this](int n) { frames(n); })) << "mail waits for a grown-up";
    EXPECT_NE(p->getNotKeptSign(), nullptr) << "every failed press shows it again";
    HostMethods::getInstance().registerMethod("getSDPictures", "()Ljava/lang/String;",
                                              [this] { return picture.string(); });
    // The grown-up gate comes up for each mail press; passing it earlier does not carry over.
    tap(centreOf(ui->getChildByName("email")));
    ASSERT_TRUE(passGate([this](int n) { frames(n); })) << "mail waits for a grown-up";
    // Checked before any more time passes, so it is the successful press that removes the sign and
    // not the slow fade.
    EXPECT_EQ(p->getNotKeptSign(), nullptr);
    seconds(0.3);
    EXPECT_EQ(hostCalls().back(), "sendEmailPrintScreen ()V");
}

TEST_F(PhotoPanel, ButtonsStayRoundOnAStretchedPanel) {
    ButtonLayer::getInstance()->onSave(nullptr);
    Node* ui = panel()->getUINode();
    const float sx = ui->getScaleX(), sy = ui->getScaleY();
    // The test would prove nothing on a panel stretched evenly, so it insists on two different
    // scales first.
    ASSERT_NE(sx, sy);
    for (const char* n : {"close", "email", "photo"}) {
        Node* b = ui->getChildByName(n);
        // A button's size on screen is its own scale times the panel's. With a panel of 1.5 by
        // 1.2, a button of 0.8 by 1.0 comes out at 1.2 both ways and stays round.
        EXPECT_NEAR(b->getScaleX() * sx, b->getScaleY() * sy, 1e-3) << n;
    }
}

TEST_F(PhotoPanel, PanelHearsTouchesBeforeEverythingElse) {
    ButtonLayer::getInstance()->onSave(nullptr);
    ASSERT_NE(panel(), nullptr);
    auto ordered = Director::getInstance()->getEventDispatcher()->orderedListeners(EventListener::Kind::TouchOneByOne);
    ASSERT_FALSE(ordered.empty());
    // Listeners with lower fixed priority are served first, so -5 at the front lets the panel take
    // a touch before the map can.
    EXPECT_EQ(ordered.front()->getFixedPriority(), -5);
    tap({600, 400});  // on the map behind the panel
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    // A change of scene may take a while to show, so the scene is checked at once and again two
    // seconds later.
    seconds(2.0);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
}

}  // namespace

#include <fstream>

#include "engine/platform/NodePath.h"
#include "host/DesktopHost.h"

namespace {

// The real desktop host behind the photo panel, with a pictures folder that
// cannot be made: its parent is a plain file (which holds for root too,
// where a read-only folder would not).
struct Window {
    int width, height;
};
// Kept in the same namespace as Window, where googletest finds it through the argument's type.
void PrintTo(const Window& w, std::ostream* os) { *os << w.width << "x" << w.height; }

// Runs the same story at several window sizes, because where the sign and the toast land depends
// on the window's shape.
class PhotoToDesktop : public GameFixture, public ::testing::WithParamInterface<Window> {
protected:
    Size winSize() const override {
        return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_MAP, false);
        seconds(0.5);
        std::filesystem::create_directories(storeDir);
        blocker = storeDir / "pictures";
        std::ofstream(blocker) << "a file where the pictures folder should be";
        // An optional keeps "not set" apart from "set but empty", so TearDown can put back exactly
        // what was there.
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) savedXdg = old;
        ::setenv("XDG_PICTURES_DIR", blocker.c_str(), 1);
        DesktopHostOptions options;
        options.interactive = false;
        // The blocking file and the variable are in place before the host is made and installed,
        // so it cannot pick up the real pictures folder at either step.
        host = std::make_unique<DesktopHost>(options);
        host->install();
        HostMethods::getInstance().clearLog();
    }
    void TearDown() override {
        if (savedXdg) ::setenv("XDG_PICTURES_DIR", savedXdg->c_str(), 1);
        else ::unsetenv("XDG_PICTURES_DIR");
        // The host is a member and is destroyed after this, so it outlives the game's own
        // tear-down.
        GameFixture::TearDown();
    }
    PrintScreenView* panel() {
        for (Node* c : UiLayer::getInstance()->getChildren())
            if (auto* p = dynamic_cast<PrintScreenView*>(c)) return p;
        return nullptr;
    }
    std::vector<std::filesystem::path> photosOnDisk() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        // With the error code, a folder that is missing or blocked by a plain file gives an empty
        // list instead of an exception.
        for (const auto& e : std::filesystem::directory_iterator(blocker / "Menagerie", ec)) out.push_back(e.path());
        return out;
    }
    long count(const std::string& call) const {
        auto calls = hostCalls();
        return std::count(calls.begin(), calls.end(), call);
    }
    Node* toast() const { return Director::getInstance()->getRunningScene()->getChildByName(DesktopHost::kToastName); }
    // Compares boxes in world coordinates, because the sign, the toast and the buttons hang under
    // different parents.
    static bool overlaps(Node* a, Node* b) {
        return NodePath::worldBoundingBox(a).intersectsRect(NodePath::worldBoundingBox(b));
    }
    std::string sizeName() const {
        return std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    }

    std::filesystem::path blocker;
    std::optional<std::string> savedXdg;
    std::unique_ptr<DesktopHost> host;
};

TEST_P(PhotoToDesktop, UnwritableFolderShowsNotKeptClaimsNothingAndTheNextPressSaves) {
    ButtonLayer::getInstance()->onSave(nullptr);
    PrintScreenView* p = panel();
    ASSERT_NE(p, nullptr);
    Node* ui = p->getUINode();
    std::vector<Node*> buttons;
    for (const char* n : {"close", "email", "photo"}) buttons.push_back(ui->getChildByName(n));
    seconds(0.5);

    tap(centreOf(ui->getChildByName("photo")));
    seconds(0.5);
    EXPECT_TRUE(photosOnDisk().empty());
    EXPECT_EQ(count("getSDPictures ()Ljava/lang/String;"), 1);
    EXPECT_EQ(count("savePrintScreen ()V"), 0) << "nothing claims a file that is not there";
    EXPECT_EQ(host->lastToast(), "");
    EXPECT_EQ(toast(), nullptr);
    EXPECT_FALSE(PrintScreenManager::getInstance()->isSaved());
    // The child sees and hears it; the grown-up can read why.
    Node* notKept = p->getNotKeptSign();
    ASSERT_NE(notKept, nullptr);
    auto* sign = dynamic_cast<Sprite*>(notKept->getChildByName("sign"));
    auto* words = dynamic_cast<Label*>(notKept->getChildByName("words"));
    ASSERT_NE(sign, nullptr);
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(NodePath::isShown(sign));
    EXPECT_EQ(sign->getPicturePath(), "printscreen/shibai.png");
    // The text must name the folder itself, so the grown-up knows which place to mend.
    EXPECT_NE(words->getString().find((blocker / "Menagerie").string()), std::string::npos) << words->getString();
    auto played = effectsPlayed();
    EXPECT_NE(std::find(played.begin(), played.end(), "printscreen/shibai.mp3"), played.end());
    for (Node* b : buttons) {
        EXPECT_FALSE(overlaps(sign, b)) << b->getName();
        EXPECT_FALSE(overlaps(words, b)) << b->getName();
    }
    // The window size is part of the name, so the pictures of the three runs do not overwrite each
    // other.
    shot("photo-not-kept-" + sizeName());

    // Mail cannot attach what was never written either.
    tap(centreOf(ui->getChildByName("email")));
    ASSERT_TRUE(passGate([this](int n) { frames(n); })) << "mail waits for a grown-up";
    seconds(0.5);
    EXPECT_EQ(count("sendEmailPrintScreen ()V"), 0);
    EXPECT_NE(p->getNotKeptSign(), nullptr);

    // The grown-up mends the folder; the same panel's next press keeps the photo.
    std::filesystem::remove(blocker);
    tap(centreOf(ui->getChildByName("photo")));
    EXPECT_EQ(p->getNotKeptSign(), nullptr) << "the sign goes at once";
    seconds(0.5);
    auto onDisk = photosOnDisk();
    ASSERT_EQ(onDisk.size(), 1u);
    Image* back = Image::createWithFile(onDisk[0].string());
    ASSERT_NE(back, nullptr);
    // The file has the size of the window, not a fixed one: a 1280 by 720 window gives a 1280 by
    // 720 photo.
    EXPECT_EQ(back->getWidth(), GetParam().width);
    EXPECT_EQ(back->getHeight(), GetParam().height);
    // One request each for the failed photo press, the failed mail press and the photo press that
    // worked.
    EXPECT_EQ(count("getSDPictures ()Ljava/lang/String;"), 3) << "each failed press asked again";
    EXPECT_EQ(count("savePrintScreen ()V"), 1);
    EXPECT_TRUE(PrintScreenManager::getInstance()->isSaved());
    EXPECT_NE(host->lastToast().find((blocker / "Menagerie").string()), std::string::npos) << host->lastToast();
    ASSERT_NE(toast(), nullptr);
    EXPECT_TRUE(NodePath::isShown(toast()));
    // The toast has to leave the buttons free, as the panel is still open beneath it.
    for (Node* b : buttons) EXPECT_FALSE(overlaps(toast(), b)) << "the toast covers " << b->getName();
    shot("photo-kept-" + sizeName());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

// Three shapes, 4:3, 16:9 and 5:4, so the layout is tried both wider and narrower than the usual
// 1024 by 768.
INSTANTIATE_TEST_SUITE_P(Windows, PhotoToDesktop,
                         ::testing::Values(Window{1024, 768}, Window{1280, 720}, Window{1280, 1024}),
                         [](const ::testing::TestParamInfo<Window>& row) {
                             return std::to_string(row.param.width) + "x" + std::to_string(row.param.height);
                         });

}  // namespace
