// Closing the window ends the game at once, whatever is open, and keeps what
// was played; the back key's question is a game panel, never a system box.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "fx/SoundManager.h"
#include "host/DesktopHost.h"
#include "host/GameLauncher.h"
#include "platform/ModalPanel.h"
#include "platform/SDKManager.h"

namespace fs = std::filesystem;

namespace {

// Plays a little, asks to leave, then the window's close button.
class ClosingLauncher : public GameLauncher {
public:
    using GameLauncher::GameLauncher;
    bool applicationDidFinishLaunching() override {
        if (!GameLauncher::applicationDidFinishLaunching()) return false;
        engine::Director::getInstance()->getRunningScene()->scheduleOnce(
            [this](float) {
                SoundManager::getInstance()->stopSound();  // the music switch, saved
                SDKManager::getInstance()->showExit();     // the grown-ups' gate opens
                gateOpen = ModalPanel::current() != nullptr;
                SDL_Event quit{};
                quit.type = SDL_QUIT;
                SDL_PushEvent(&quit);
            },
            2.0f, "close_window");
        return true;
    }
    bool gateOpen = false;
};

TEST(DesktopWindow, ClosingEndsAtOnceAndKeepsThePlay) {
    fs::path dir = fs::temp_directory_path() / ("menagerie-close-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    engine::LaunchOptions options;
    std::string reason;
    ASSERT_TRUE(engine::LaunchOptions::parse(
        {"--headless", "--assets", MENAGERIE_ASSET_DIR, "--data-dir", (dir / "save").string()}, options, reason))
        << reason;
    engine::Application app("Menagerie", options);
    DesktopHostOptions hostOptions;
    hostOptions.interactive = false;
    hostOptions.quit = [] { ADD_FAILURE() << "only the window closed it"; };
    DesktopHost host(hostOptions);
    ClosingLauncher launcher(host);
    EXPECT_EQ(app.run(launcher), 0);
    EXPECT_TRUE(launcher.gateOpen);
    std::ifstream in(dir / "save" / "store.json");
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("\"sound_flag\": false"), std::string::npos) << saved.str();
    fs::remove_all(dir);
}

}  // namespace
