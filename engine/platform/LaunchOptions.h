#pragma once
// The program's command line.
#include <string>
#include <vector>

namespace engine {

struct LaunchOptions {
    int frameWidth = 1024, frameHeight = 768;
    bool fullscreen = false;       // frame = the desktop's size
    bool headless = false;         // no display, no sound device, virtual time
    bool renderEveryFrame = false; // headless: draw frames nobody asked for
    bool windowVisible = false;    // scripts: show the window instead of going headless
    std::string script;            // "-" = commands from standard input
    std::string assets;            // asset root; "" = look next to the program
    std::string dataDir;           // where the saved game lives; "" = the default
    std::string lang;              // the catalogue's language ("de", "pt_BR"); "" = the desktop's
    bool help = false;

    // Scripts run headless unless the window is asked for.
    bool isHeadless() const { return headless || (!script.empty() && !windowVisible); }
    // Someone at the screen to answer a prompt or read a web page: not while
    // a script plays, even in a visible window, since nobody answers for it.
    bool hasPlayer() const { return !isHeadless() && script.empty(); }
    // Scripts and headless runs use game time that only moves frame by frame.
    bool usesVirtualTime() const { return headless || !script.empty(); }

    // False with a reason on an unknown option or a bad value.
    static bool parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& reason);
    static std::string usage(const std::string& program);
};

}  // namespace engine
