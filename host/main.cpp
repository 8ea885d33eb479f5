// The menagerie program: options, the window, the game.
#include <cstdio>
#include <string>
#include <vector>

#include "DemoApp.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::LaunchOptions options;
    std::string reason;
    if (!engine::LaunchOptions::parse(args, options, reason)) {
        std::fprintf(stderr, "menagerie: %s\n%s", reason.c_str(), engine::LaunchOptions::usage("menagerie").c_str());
        return 2;
    }
    if (options.help) {
        std::printf("%s", engine::LaunchOptions::usage("menagerie").c_str());
        return 0;
    }
    engine::Application app("My Game", options);
    DemoApp game;
    return app.run(game);
}
