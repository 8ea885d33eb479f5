// The menagerie program: options, the window, the desktop host, the game.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "host/DesktopHost.h"
#include "host/GameLauncher.h"

namespace {

// Host settings are read here; the rest goes to the engine's launcher.
bool takeHostOptions(std::vector<std::string>& args, DesktopHostOptions& host, std::string& reason) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // --banner H and --banner=H, like every other option.
        bool joined = args[i].rfind("--banner=", 0) == 0;
        if (args[i] == "--banner" || joined) {
            if (!joined && i + 1 >= args.size()) {
                reason = "--banner needs a height in pixels";
                return false;
            }
            std::string value = joined ? args[i].substr(9) : args[++i];
            char* end = nullptr;
            long h = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || h < 1 || h > 400) {
                reason = "--banner takes a height from 1 to 400 pixels";
                return false;
            }
            host.bannerHeight = static_cast<int>(h);
        } else {
            rest.push_back(args[i]);
        }
    }
    args.swap(rest);
    return true;
}

std::filesystem::path settingsFile() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "menagerie" / "host.json";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".config" / "menagerie" / "host.json";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    DesktopHostOptions hostOptions;
    engine::LaunchOptions options;
    std::string reason;
    if (!takeHostOptions(args, hostOptions, reason) || !engine::LaunchOptions::parse(args, options, reason)) {
        std::fprintf(stderr, "menagerie: %s\n%s", reason.c_str(), engine::LaunchOptions::usage("menagerie").c_str());
        std::fprintf(stderr, "  --banner H          simulate a house banner H pixels high\n");
        return 2;
    }
    if (options.help) {
        std::printf("%s", engine::LaunchOptions::usage("menagerie").c_str());
        std::printf("  --banner H          simulate a house banner H pixels high\n");
        return 0;
    }
    engine::Application app("Menagerie", options);  // the launcher names it in the player's language
    hostOptions.interactive = options.hasPlayer();
    hostOptions.links = DesktopHost::readLinkSettings(settingsFile());
    hostOptions.quit = [&app] { app.quit(); };
    DesktopHost host(hostOptions);
    GameLauncher game(host);
    return app.run(game);
}
