/*
 * Turns the argument list into a LaunchOptions and builds the help text. parse walks the arguments
 * once, left to right, cuts an inline value off the name, then lets an if-chain pick the field to
 * fill. Its branches share two lambdas: take for options with a value, flag for plain switches.
 * The first problem ends the walk with a reason for the caller to show.
 */
#include "engine/platform/LaunchOptions.h"

#include <charconv>

namespace engine {

namespace {

// Each number must fill its side of the first 'x' completely and lie between 16 and 16384.
// 1280x720 gives 1280 and 720; x720, 1280x and 1280x720x2 all fail. w and h may already be
// overwritten when this returns false.
bool parseSize(const std::string& text, int& w, int& h) {
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p1, e1] = std::from_chars(b, b + x, w);
    auto [p2, e2] = std::from_chars(b + x + 1, e, h);
    return e1 == std::errc() && p1 == b + x && e2 == std::errc() && p2 == e && w >= 16 && h >= 16 && w <= 16384 &&
           h <= 16384;
}

}  // namespace

// Starts from the defaults, so options that are not given keep them, and a repeated option keeps
// its last value. On failure out still holds whatever was set before the bad argument.
bool LaunchOptions::parse(const std::vector<std::string>& args, LaunchOptions& out, std::string& reason) {
    out = LaunchOptions();
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasValue = false;
        // --name=value and --name value both work.
        if (std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Only the first '=' splits, so --assets=a=b yields the value a=b.
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasValue = true;
        }
        // Uses the inline value if there is one, else consumes the next argument by advancing i,
        // whatever it looks like: --script - works, and --window --headless fails as a bad size.
        // An empty value, as in --lang=, is refused.
        auto take = [&](std::string& into) {
            if (!hasValue) {
                if (i + 1 >= args.size()) {
                    reason = arg + " needs a value";
                    return false;
                }
                value = args[++i];
            }
            if (value.empty()) {
                reason = arg + " needs a value";
                return false;
            }
            into = value;
            return true;
        };
        // --headless=no is refused rather than switching headless on.
        auto flag = [&](bool& into) {
            if (hasValue) {
                reason = arg + " takes no value";
                return false;
            }
            into = true;
            return true;
        };
        bool ok = true;
        if (arg == "--window") {
            std::string size;
            ok = take(size);
            if (ok && !parseSize(size, out.frameWidth, out.frameHeight)) {
                reason = "--window wants WIDTHxHEIGHT (for example 1280x720), not '" + size + "'";
                ok = false;
            }
        } else if (arg == "--fullscreen") {
            ok = flag(out.fullscreen);
        } else if (arg == "--headless") {
            ok = flag(out.headless);
        } else if (arg == "--render-every-frame") {
            ok = flag(out.renderEveryFrame);
        } else if (arg == "--window-visible") {
            ok = flag(out.windowVisible);
        } else if (arg == "--script") {
            ok = take(out.script);
        } else if (arg == "--assets") {
            ok = take(out.assets);
        } else if (arg == "--data-dir") {
            ok = take(out.dataDir);
        } else if (arg == "--lang") {
            ok = take(out.lang);
            // pt_BR passes, pt-BR fails on the hyphen.
            if (ok && out.lang.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_") !=
                          std::string::npos) {
                reason = "--lang wants a language code such as de or pt_BR, not '" + out.lang + "'";
                ok = false;
            }
        } else if (arg == "--help" || arg == "-h") {
            ok = flag(out.help);
        } else {
            // Quotes args[i], not arg, to show the argument as typed, with any =value.
            reason = "unknown option '" + args[i] + "'";
            ok = false;
        }
        if (!ok) return false;
    }
    return true;
}

// The default size is repeated from the struct's initialisers; change both together.
std::string LaunchOptions::usage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --window WxH          frame size in pixels (default 1024x768)\n"
           "  --fullscreen          full screen at the desktop's size (F11 toggles)\n"
           "  --assets DIR          where the game's pictures and sounds are\n"
           "  --data-dir DIR        where the saved game is kept\n"
           "  --lang CODE           the game's language (de, fr, es, it, pt, nl, pl, en); default from LANG\n"
           "  --headless            no window or sound device; game time runs as fast as it can\n"
           "  --render-every-frame  headless: draw every frame, not only screenshots\n"
           "  --script FILE         play an automation script (- reads commands from standard input);\n"
           "                        runs headless unless --window-visible is given\n"
           "  --window-visible      show the window while a script plays\n";
}

}  // namespace engine
