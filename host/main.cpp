// The menagerie program: options, the window, the desktop host, the game.
#include <malloc.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "host/Desktop.h"
#include "host/DesktopHost.h"
#include "host/GameLauncher.h"
#include "host/ParentSettings.h"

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

// --version and --verbose, wherever they stand.
bool takeFlag(std::vector<std::string>& args, const char* flag) {
    auto it = std::find(args.begin(), args.end(), flag);
    if (it == args.end()) return false;
    args.erase(std::remove(args.begin(), args.end(), std::string(flag)), args.end());
    return true;
}

void printUsage(std::FILE* to) {
    std::fprintf(to,
                 "Menagerie %s, a zoo-keeping game for children of 3 to 8.\n\n%s"
                 "  --banner H            simulate a house banner H pixels high\n"
                 "  --verbose             the engine's log on standard error\n"
                 "  --version             print the version and end\n\n%s",
                 MENAGERIE_VERSION, engine::LaunchOptions::usage("menagerie").c_str(), ParentSettings::usage());
}

// Where the program lives: from /proc through SDL, else from how it was
// called (a path, or a name found on PATH), so the assets are found from the
// prefix even where /proc is not mounted.
std::string programDir(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        return dir;
    }
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string called = argv0 ? argv0 : "";
    if (called.find('/') != std::string::npos) return fs::absolute(called, ec).parent_path().string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t start = 0; start <= dirs.size();) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        fs::path candidate = fs::path(dirs.substr(start, end - start)) / called;
        if (!called.empty() && fs::is_regular_file(candidate, ec)) return fs::absolute(candidate, ec).parent_path().string();
        start = end + 1;
    }
    return ".";
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures come and go with every scene. Large blocks kept in their own
    // mappings go back to the system when freed; glibc would otherwise raise
    // that threshold after the first free and keep the pages for ever.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool verbose = takeFlag(args, "--verbose");
    const bool version = takeFlag(args, "--version");
    engine::setVerbose(verbose);
    if (!verbose) desktop::quietSoundLibraries();

    ParentSettings settings;
    std::vector<std::string> warnings;
    for (const auto& file : ParentSettings::files()) settings.readFile(file, warnings);

    DesktopHostOptions hostOptions;
    engine::LaunchOptions options;
    std::string reason;
    if (!settings.takeOptions(args, reason) || !takeHostOptions(args, hostOptions, reason) ||
        !engine::LaunchOptions::parse(args, options, reason)) {
        std::fprintf(stderr, "menagerie: %s\n(menagerie --help lists the options)\n", reason.c_str());
        return 2;
    }
    if (options.help) {
        printUsage(stdout);
        return 0;
    }
    if (version) {
        std::printf("menagerie %s\n", MENAGERIE_VERSION);
        return 0;
    }
    for (const auto& w : warnings) std::fprintf(stderr, "menagerie: %s\n", w.c_str());
    if (settings.fullscreen && !settings.windowed) options.fullscreen = true;
    if (settings.windowed) options.fullscreen = false;

    if (!options.isHeadless() && !desktop::haveDisplay(reason)) {
        std::fprintf(stderr, "menagerie: %s\n", reason.c_str());
        return 2;
    }
    const std::string here = programDir(argv[0]);
    const std::string assets = engine::Application::findAssetRoot(options.assets, here);
    if (assets.empty()) {
        if (options.assets.empty())
            std::fprintf(stderr,
                         "menagerie: the game's pictures and sounds are missing (no assets next to %s, nor in "
                         "../share/menagerie/assets); reinstall the game, or pass --assets DIR\n",
                         here.c_str());
        else std::fprintf(stderr, "menagerie: no game assets in %s\n", options.assets.c_str());
        return 2;
    }
    options.assets = assets;

    engine::Application app("Menagerie", options);  // the launcher names it in the player's language
    hostOptions.interactive = options.hasPlayer();
    hostOptions.links = DesktopHost::readLinkSettings(settingsFile());
    hostOptions.allowLinks = settings.links;
    hostOptions.kiosk = settings.kiosk;
    hostOptions.quit = [&app] { app.quit(); };
    DesktopHost host(hostOptions);
    GameLauncher game(host, settings.musicScale(), settings.effectsScale());
    return app.run(game);
}
