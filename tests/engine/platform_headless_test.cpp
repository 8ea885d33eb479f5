// The whole program headless: a script taps a node and photographs the frame.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AssetLog.h"
#include "engine/engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A scene with one red button; taps on it are written down.
class ButtonGame : public ApplicationDelegate {
public:
    // The node names matter: panel "menu" holding button "start" is what scripts reach as
    // menu/start. The scene must be running before events are posted, and onLaunch comes last so
    // that its callback finds everything in place.
    bool applicationDidFinishLaunching() override {
        ++launches;
        Scene* scene = Scene::create();
        Image* red = Image::create(100, 60);
        red->fill({220, 40, 40, 255});
        Sprite* button = Sprite::createWithTexture(Texture2D::createWithImage(red));
        button->setName("start");
        button->setPosition(300, 200);  // covers 250..350 x 170..230
        Node* panel = Node::create();
        panel->setName("menu");
        panel->addChild(button);
        scene->addChild(panel);
        auto* l = EventListenerTouchOneByOne::create();
        // The tap is measured from the button's own lower left corner, so world (300, 200) becomes
        // (50, 30) in a box of 100 x 60.
        l->onTouchBegan = [this, button](Touch* t, Event*) {
            Vec2 p = button->convertToNodeSpace(t->getLocation());
            const Size& s = button->getContentSize();
            // The edges count as inside. A miss returns false and writes nothing down.
            if (p.x < 0 || p.y < 0 || p.x > s.width || p.y > s.height) return false;
            hits.push_back(t->getLocation());
            // This counter runs on from test to test, so it means something only as a difference
            // from a count taken before play().
            frameOfHit = Director::getInstance()->getTotalFrames();
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
        Director::getInstance()->runWithScene(scene);
        // Has to follow runWithScene, because postLater hangs its timers on the running scene.
        for (auto& [at, e] : toPost) postLater(at, e);
        if (onLaunch) onLaunch();
        return true;
    }
    void applicationDidEnterBackground() override { lifecycle.push_back("background"); }
    void applicationWillEnterForeground() override { lifecycle.push_back("foreground"); }

    // SDL events to post at given times of game time, as if the desktop sent them.
    void postLater(float seconds, SDL_Event e) {
        // Each timer gets a key of its own, "post0", "post1" and so on, so several can wait on one
        // scene. The lambda is mutable because SDL_PushEvent wants a non-const pointer; SDL copies
        // the event into its queue.
        Director::getInstance()->getRunningScene()->scheduleOnce(
            [e](float) mutable { SDL_PushEvent(&e); }, seconds, "post" + std::to_string(posts++));
    }
    // Pairs of seconds and event. They are read once at launch, so fill the list before play().
    std::vector<std::pair<float, SDL_Event>> toPost;
    int posts = 0;
    // Called at the end of launch, while the Application is running; the way for a test to look at
    // the live window.
    std::function<void()> onLaunch;

    int launches = 0;
    std::vector<std::string> lifecycle;
    // World points of the taps that landed on the button, in order. A second play() in the same
    // test adds to them.
    std::vector<Vec2> hits;
    unsigned long long frameOfHit = 0;
};

// Gives each test an empty asset folder, a fresh game and play(), which runs a script through the
// real command line parser and Application.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        // The Director outlives single tests, so a touch still held by an earlier one has to be
        // dropped here.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        AssetLog::getInstance().clear();  // failures of earlier tests are not ours
        // The process id keeps test programs running side by side apart. Tests within one process
        // reuse the path, which TearDown has emptied by then.
        dir = fs::temp_directory_path() / ("menagerie-headless-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        AssetLog::getInstance().clear();
        // With an error code given, a failed removal is ignored instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before anyone opens the returned path.
        std::ofstream(p) << text;
        return p.string();
    }
    int play(const std::string& script, std::vector<std::string> extra = {}) {
        return play(script, std::move(extra), [](Application&) {});
    }
    // Returns the exit status of the run: 0 when the script went through, 1 when it failed or was
    // interrupted. What the run wrote to stderr is left in errors. The game is not reset between
    // calls.
    int play(const std::string& script, std::vector<std::string> extra,
             const std::function<void(Application&)>& beforeRun) {
        // No --headless is needed, since --script implies it. Saves go below the test's own
        // folder, so TearDown removes them too.
        std::vector<std::string> args{"--script", write("play.txt", script), "--assets", dir.string(),
                                      "--data-dir", (dir / "save").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        LaunchOptions options;
        std::string reason;
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        EXPECT_TRUE(LaunchOptions::parse(args, options, reason)) << reason;
        Application app("Zoo Test", options);
        // The hook sees an Application that has no window yet.
        beforeRun(app);
        ::testing::internal::CaptureStderr();
        int status = app.run(game);
        // Ends the capture, which must happen before another can begin, and replaces the text of
        // any earlier play().
        errors = ::testing::internal::GetCapturedStderr();
        return status;
    }
    // Gives a null pointer when the bytes do not decode as a PNG, so callers assert on the result
    // before touching pixels.
    static RefPtr<Image> readPng(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto* img = new Image();
        RefPtr<Image> held(img);
        img->release();  // the holder keeps the only reference
        if (!img->initWithPngData(bytes.str())) return {};
        return held;
    }

    fs::path dir;
    ButtonGame game;
    std::string errors;
};

TEST_F(Headless, ScriptTapsANodeAndSavesAShotOfTheFrame) {
    fs::path shot = dir / "frame.png";
    unsigned long long framesBefore = Director::getInstance()->getTotalFrames();
    int status = play("wait 0.5\ntap-node menu/start\nshot " + shot.string() + "\nassert-no-asset-failures\n");
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(game.launches, 1);
    ASSERT_EQ(game.hits.size(), 1u);
    EXPECT_FLOAT_EQ(game.hits[0].x, 300);  // the centre of the button's world box
    EXPECT_FLOAT_EQ(game.hits[0].y, 200);
    // 0.5 s at 60 frames a second is 30 frames.
    EXPECT_EQ(game.frameOfHit - framesBefore, 30u);  // after half a second of frames

    RefPtr<Image> img = readPng(shot);
    ASSERT_TRUE(img) << "no PNG at " << shot;
    EXPECT_EQ(img->getWidth(), 1024);
    EXPECT_EQ(img->getHeight(), 768);
    // Rows count from the top: world y 200 is row 567.
    Color4B inside = img->getPixel(300, 767 - 200), outside = img->getPixel(600, 767 - 600);
    // The first sample is the middle of the button and must have its fill colour. The second, at
    // world (600, 600), lies well outside 250..350 x 170..230 and shows the opaque background.
    EXPECT_EQ(inside.r, 220);
    EXPECT_EQ(inside.g, 40);
    EXPECT_EQ(outside.r, 0);
    EXPECT_EQ(outside.a, 255);
}

TEST_F(Headless, ShotsHaveTheFrameSizeAskedFor) {
    fs::path shot = dir / "small.png";
    EXPECT_EQ(play("shot " + shot.string() + "\n", {"--window", "640x480"}), 0) << errors;
    RefPtr<Image> img = readPng(shot);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->getWidth(), 640);
    EXPECT_EQ(img->getHeight(), 480);
    // The world follows the frame: --window changes the Director's size as well as the picture's.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 480));
}

TEST_F(Headless, GameTimeIsExactlyOneSixtiethASecondAFrame) {
    unsigned long long before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(play("wait 2.5\n"), 0) << errors;
    // The clock starts again at zero for each run while the frame counter does not, hence the
    // plain value here and a difference below: 2.5 x 60 = 150.
    EXPECT_NEAR(Director::getInstance()->getClock().now(), 2.5, 1e-9);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - before, 150u);
}

TEST_F(Headless, FailingLineIsNamedAndEndsTheRun) {
    std::string path = (dir / "play.txt").string();
    EXPECT_EQ(play("wait 0.1\n\ntap-node menu/stop\ntap-node menu/start\n"), 1);
    EXPECT_NE(errors.find(path + ":3: no visible node matches 'menu/stop'"), std::string::npos) << errors;
    EXPECT_TRUE(game.hits.empty());  // nothing after the failure ran
}

TEST_F(Headless, BadLineFailsBeforeAnythingRuns) {
    std::string path = (dir / "play.txt").string();
    // The first line is good and would hit the button, so the empty hits below show that the whole
    // script is checked before its first command runs.
    EXPECT_EQ(play("tap-node menu/start\nwiat 1\n"), 1);
    EXPECT_NE(errors.find(path + ":2: unknown command 'wiat'"), std::string::npos) << errors;
    EXPECT_TRUE(game.hits.empty());
}

// Only the type and the kind of window event are set; the window id stays 0.
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST_F(Headless, MinimiseAndRestoreReachTheGameOnceEach) {
    game.toPost = {{0.1f, windowEvent(SDL_WINDOWEVENT_MINIMIZED)},
                   {0.2f, windowEvent(SDL_WINDOWEVENT_MINIMIZED)},  // already away: no second call
                   {0.3f, windowEvent(SDL_WINDOWEVENT_RESTORED)},
                   {0.4f, windowEvent(SDL_WINDOWEVENT_RESTORED)}};
    // The application-level events must lead to the same two calls as the window events, which
    // makes four entries in all.
    SDL_Event away{}, back{};
    away.type = SDL_APP_WILLENTERBACKGROUND;
    back.type = SDL_APP_DIDENTERFOREGROUND;
    game.toPost.push_back({0.5f, away});
    game.toPost.push_back({0.6f, back});
    // The wait has to outlast the last posted event, at 0.6 s.
    EXPECT_EQ(play("wait 1\n"), 0) << errors;
    EXPECT_EQ(game.lifecycle, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(Headless, ClosingTheProgramStopsTheScript) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    game.toPost = {{0.2f, quit}};
    unsigned long long before = Director::getInstance()->getTotalFrames();
    EXPECT_EQ(play("wait 10\ntap-node menu/start\n"), 1);
    EXPECT_NE(errors.find("play.txt:1: interrupted"), std::string::npos) << errors;
    // The quit arrives at 0.2 s, about frame 12, while the full wait would take 600 frames. The
    // limit of 20 leaves a little slack.
    EXPECT_LT(Director::getInstance()->getTotalFrames() - before, 20u);
    EXPECT_TRUE(game.hits.empty());
}

TEST_F(Headless, QuitEndsTheRunSuccessfully) {
    // The second line names a node that does not exist and would give status 1, so 0 proves it was
    // never reached.
    EXPECT_EQ(play("quit\ntap-node nothing/here\n"), 0) << errors;
}

TEST_F(Headless, AssetFailuresFailTheAssertion) {
    EXPECT_EQ(play("assert-no-asset-failures\n"), 0) << errors;
    // The failed load happens outside any run, yet the next play() still reports it: starting a
    // run does not clear the AssetLog.
    Texture2D* missing = TextureCache::getInstance().addImage("demo/not-here.png");
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(play("assert-no-asset-failures\n"), 1);
    EXPECT_NE(errors.find("demo/not-here.png"), std::string::npos) << errors;
}

TEST_F(Headless, MissingAssetFolderIsRefused) {
    LaunchOptions options;
    std::string reason;
    // Goes round play(), which always passes an existing folder. Parsing accepts the missing one;
    // it is run() that refuses it, with status 2 and before the game is launched.
    ASSERT_TRUE(LaunchOptions::parse({"--headless", "--assets", (dir / "nowhere").string()}, options, reason));
    Application app("Zoo Test", options);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app.run(game), 2);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no asset folder"), std::string::npos) << err;
    EXPECT_EQ(game.launches, 0);
}

TEST_F(Headless, WindowWearsItsTitleAndIcon) {
    Image* icon = Image::create(32, 32);
    // The square covers pixels 8 to 23, so (16, 16) is coloured and (1, 1) stays transparent.
    // Checking both shows that colour and alpha reach the window.
    icon->fillRect(8, 8, 16, 16, {245, 138, 58, 255});
    // Saved in the folder play() passes as --assets, which is why plain "icon.png" finds it.
    ASSERT_TRUE(icon->saveToFile((dir / "icon.png").string()));
    std::string titleAtLaunch, titleRenamed;
    Color4B iconMiddle, iconCorner;
    Size iconSize;
    // The values are copied out during launch, because the Application is gone once play()
    // returns.
    game.onLaunch = [&] {
        Application* app = Application::getInstance();
        titleAtLaunch = app->windowTitle();
        app->setWindowTitle("Zoo Renamed");
        titleRenamed = app->windowTitle();
        if (const Image* worn = app->windowIcon()) {
            iconSize = Size(static_cast<float>(worn->getWidth()), static_cast<float>(worn->getHeight()));
            iconMiddle = worn->getPixel(16, 16);
            iconCorner = worn->getPixel(1, 1);
        }
    };
    int status = play("assert-no-asset-failures\n", {}, [](Application& app) {
        EXPECT_TRUE(app.setWindowIcon("icon.png")) << "no window yet: kept for the opening";
        EXPECT_EQ(app.windowIcon(), nullptr);
    });
    EXPECT_EQ(status, 0) << errors;
    EXPECT_EQ(titleAtLaunch, "Zoo Test");
    EXPECT_EQ(titleRenamed, "Zoo Renamed") << "as the window system has it";
    EXPECT_EQ(iconSize, Size(32, 32));
    EXPECT_EQ(iconMiddle, Color4B(245, 138, 58, 255));
    EXPECT_EQ(iconCorner.a, 0);
}

TEST_F(Headless, MissingIconIsAnAssetFailureAndTheGameStillRuns) {
    // Starts as true so that the check below also fails if the hook never runs.
    bool setWhileRunning = true;
    game.onLaunch = [&] { setWhileRunning = Application::getInstance()->setWindowIcon("nowhere/icon.png"); };
    EXPECT_EQ(play("tap-node menu/start\nassert-no-asset-failures\n"), 1);
    EXPECT_FALSE(setWhileRunning);
    EXPECT_EQ(game.hits.size(), 1u) << "the game played on";
    EXPECT_NE(errors.find("nowhere/icon.png"), std::string::npos) << errors;
    // The same missing icon, now set before the window opens. This script has no assertion on
    // assets, so the status stays 0.
    int status = play("wait 0\n", {}, [](Application& app) { app.setWindowIcon("nowhere/icon.png"); });
    EXPECT_EQ(status, 0) << "a missing icon does not stop the opening: " << errors;
}

// The folders are made from the least preferred to the most preferred, so every step shows the new
// one winning while the older ones still exist.
TEST(AssetRoot, GivenFolderThenNextToTheProgramThenShare) {
    fs::path base = fs::temp_directory_path() / ("menagerie-root-" + std::to_string(::getpid()));
    fs::create_directories(base / "bin");
    fs::create_directories(base / "share" / "menagerie" / "assets");
    EXPECT_EQ(Application::findAssetRoot("", (base / "bin").string()),
              (base / "share" / "menagerie" / "assets").string());
    fs::create_directories(base / "bin" / "assets");
    EXPECT_EQ(Application::findAssetRoot("", (base / "bin").string()), (base / "bin" / "assets").string());
    EXPECT_EQ(Application::findAssetRoot(base.string(), (base / "bin").string()), base.string());
    // A given folder that is missing yields an empty result, even though bin/assets is there to
    // fall back on.
    EXPECT_EQ(Application::findAssetRoot((base / "missing").string(), (base / "bin").string()), "");
    fs::remove_all(base);
    EXPECT_EQ(Application::findAssetRoot("", (base / "bin").string()), "");
}

}  // namespace
