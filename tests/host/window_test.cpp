// The desktop program's window, opened by the real launcher on the real
// assets: it carries the game's name and its lion icon. A program of its own,
// so its window and GL context never meet the game tests' shared ones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/AssetLog.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Image.h"
#include "host/DesktopHost.h"
#include "host/GameLauncher.h"

namespace fs = std::filesystem;

namespace {

// The launcher, noting what the window wears once the game is up.
class WatchedLauncher : public GameLauncher {
public:
    using GameLauncher::GameLauncher;
    bool applicationDidFinishLaunching() override {
        bool ok = GameLauncher::applicationDidFinishLaunching();
        engine::Application* app = engine::Application::getInstance();
        title = app->windowTitle();
        if (const engine::Image* icon = app->windowIcon()) {
            width = icon->getWidth();
            height = icon->getHeight();
            middle = icon->getPixel(width / 2, height / 2);
            corner = icon->getPixel(0, 0);
        }
        return ok;
    }
    std::string title;
    int width = 0, height = 0;
    engine::Color4B middle, corner;
};

TEST(DesktopWindow, IsCalledMenagerieAndWearsTheGameIcon) {
    fs::path dir = fs::temp_directory_path() / ("menagerie-window-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "play.txt") << "wait 0.5\nassert-no-asset-failures\n";
    engine::LaunchOptions options;
    std::string reason;
    ASSERT_TRUE(engine::LaunchOptions::parse({"--script", (dir / "play.txt").string(), "--assets",
                                              MENAGERIE_ASSET_DIR, "--data-dir", (dir / "save").string()},
                                             options, reason))
        << reason;
    engine::AssetLog::getInstance().clear();
    engine::Application app("My Game", options);  // what the window was called before
    DesktopHostOptions hostOptions;
    hostOptions.interactive = false;
    DesktopHost host(hostOptions);
    WatchedLauncher launcher(host);
    EXPECT_EQ(app.run(launcher), 0) << "the icon and the game's assets load";
    EXPECT_EQ(launcher.title, "Menagerie");
    EXPECT_EQ(launcher.width, 256);
    EXPECT_EQ(launcher.height, 256);
    EXPECT_EQ(launcher.middle.a, 255) << "the face fills the middle";
    EXPECT_EQ(launcher.corner.a, 0) << "round, on a clear square";
    fs::remove_all(dir);
}

}  // namespace
