/*
 * Turns the command line of the particle preview into checked settings, and names the output
 * pictures. Parsing walks the arguments once, writes fields as it goes and stops at the first
 * problem, so the settings are meant for use only when the returned message is empty. The helpers
 * are stricter than the C functions they call: numbers and colours must use up their whole text.
 * Output names depend on the final list of times, so they are asked for after parsing.
 */
#include "PreviewOptions.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// Succeeds only when strtod used up the whole text: "1.5" passes, "1.5s" does not. Empty text
// needs its own test, because there the end pointer already stands on the terminator. v is written
// even on failure.
bool toDouble(const std::string& s, double& v) {
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// Lets the --at loop look at the next argument without consuming it.
bool looksLikeNumber(const char* s) {
    double v;
    return toDouble(s, v);
}

// The leading # is optional, and c changes only on success.
bool parseColour(const std::string& s, engine::Color4B& c) {
    std::string hex = !s.empty() && s[0] == '#' ? s.substr(1) : s;
    if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
    unsigned long v = std::strtoul(hex.c_str(), nullptr, 16);
    // The casts keep the low byte of each shift: FF8000 gives 0xFF, then 0xFF80 cut to 0x80, then
    // 0x00.
    c = {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v), 255};
    return true;
}

// "x,y x,y ..." (spaces or semicolons between points).
bool parsePath(std::string s, std::vector<engine::Vec2>& pts) {
    // s is a copy, so the caller's text keeps its semicolons.
    for (char& ch : s)
        if (ch == ';') ch = ' ';
    std::istringstream in(s);
    std::string pt;
    // Extraction splits at white space, so a point must not contain any: "1, 2" yields "1,", whose
    // empty second half is refused.
    while (in >> pt) {
        auto comma = pt.find(',');
        double x, y;
        if (comma == std::string::npos || !toDouble(pt.substr(0, comma), x) || !toDouble(pt.substr(comma + 1), y))
            return false;
        // Points are appended, so a second --path continues the first one.
        pts.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    return !pts.empty();
}

}  // namespace

const char* PreviewOptions::usage() {
    return "usage: preview-particle FILE.plist OUT.png [--at SECONDS ...] [--bg RRGGBB] [--window WxH]\n"
           "                        [--scale S] [--assets DIR] [--ring DIAMETER ...] [--seed N]\n"
           "                        [--picture NAME] [--with FILE.plist ...]\n"
           "                        [--path \"x,y x,y ...\"] [--path-time S] [--loop] [--straight]\n"
           "Plays the effect at the window centre on virtual time (60 frames a second) and\n"
           "writes a frame per time; with several times OUT.png becomes OUT-0.3.png, ...\n"
           "--path starts the emitter on the first of its offsets from the centre and walks it\n"
           "through the rest in --path-time seconds\n"
           "(a smooth spline, or straight legs with --straight; --loop repeats it).\n"
           "--ring draws a faint guide circle of that diameter to judge the size;\n"
           "--picture puts a picture from the asset tree behind the effect; --with plays\n"
           "another effect at the same spot (the figures printed are for the first).\n";
}

// Returns an empty string on success and otherwise the message to print. The text "help" is a
// special result that main tells apart from errors.
std::string PreviewOptions::parse(int argc, char** argv) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the value, whatever it looks like, and moves i only if there
        // is one.
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--at") {
            double t;
            if (!value(v) || !toDouble(v, t) || t < 0) return "--at needs a time in seconds";
            times.push_back(t);
            // "--at 0.3 0.8 1.2" works as well as repeating --at.
            while (i + 1 < argc && looksLikeNumber(argv[i + 1])) {
                // The loop condition has already parsed this text, so the result needs no check. A
                // negative number also looks like a number and therefore gets the message about
                // times rather than an unknown option.
                toDouble(argv[++i], t);
                if (t < 0) return "--at needs times of zero or more";
                times.push_back(t);
            }
        } else if (a == "--bg") {
            if (!value(v) || !parseColour(v, background)) return "--bg needs a colour as RRGGBB";
        } else if (a == "--window") {
            // Read into locals first, so width and height change only once both have passed the
            // limits.
            int w = 0, h = 0;
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192)
                return "--window needs WxH, for example 1024x768";
            width = w;
            height = h;
        } else if (a == "--scale") {
            double s;
            if (!value(v) || !toDouble(v, s) || s <= 0) return "--scale needs a number above zero";
            scale = static_cast<float>(s);
        } else if (a == "--assets") {
            if (!value(assets)) return "--assets needs a folder";
        } else if (a == "--with") {
            if (!value(v)) return "--with needs a particle file";
            with.push_back(v);
        } else if (a == "--picture") {
            if (!value(picture)) return "--picture needs a picture name";
        } else if (a == "--ring") {
            double d;
            if (!value(v) || !toDouble(v, d) || d <= 0) return "--ring needs a diameter in px";
            rings.push_back(static_cast<float>(d));
        } else if (a == "--seed") {
            double s;
            if (!value(v) || !toDouble(v, s) || s < 0) return "--seed needs a whole number";
            seed = static_cast<unsigned>(s);
        } else if (a == "--path") {
            if (!value(v) || !parsePath(v, path) || path.size() < 2)
                return "--path needs two or more points as \"x,y x,y ...\"";
        } else if (a == "--path-time") {
            if (!value(v) || !toDouble(v, pathTime) || pathTime <= 0) return "--path-time needs seconds";
        } else if (a == "--loop") {
            loop = true;
        } else if (a == "--straight") {
            spline = false;
        } else if (a == "-h" || a == "--help") {
            return "help";
        } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
            // A lone "-" does not come here; it counts as a positional argument.
            return "unknown option " + a;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return "needs FILE.plist and OUT.png";
    plist = positional[0];
    out = positional[1];
    // The default shot applies only without --at, which leaves at least one time after a
    // successful parse; outputFor and the player build on that.
    if (times.empty()) times.push_back(0.5);
    return "";
}

// i is the position in times as given on the command line, not in order of time.
std::string PreviewOptions::outputFor(std::size_t i) const {
    if (times.size() == 1) return out;
    std::string stem = out, ext = ".png";
    // A dot counts as the start of an extension only when no slash follows it: "a.b/out" has none
    // and becomes "a.b/out-0.3.png".
    if (auto dot = out.rfind('.'); dot != std::string::npos && out.find('/', dot) == std::string::npos) {
        stem = out.substr(0, dot);
        ext = out.substr(dot);
    }
    char t[32];
    // %g drops trailing zeros, so 0.30 is written as 0.3 and 1.0 as 1.
    std::snprintf(t, sizeof t, "%g", times[i]);
    return stem + "-" + t + ext;
}
