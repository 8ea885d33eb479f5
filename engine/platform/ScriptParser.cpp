/*
 * Turns script text into ScriptCommand values without touching the game. parse cuts the text into
 * lines and hands each to parseLine, which strips the comment, splits the rest into words, looks
 * the first word up in a table and checks the others by kind. Everything that can be judged from
 * the text alone is refused here, such as ranges, word counts and file endings, so a bad line is
 * reported before any command of that script is handed out as parsed. Whether a node exists is
 * only known when the command is played.
 */
#include "engine/platform/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace engine {

namespace {

using Kind = ScriptCommand::Kind;

// What a command word stands for, and the form quoted back when its arguments are wrong.
struct Syntax {
    Kind kind;
    const char* usage;
};

// A new command needs an entry here and a case in parseLine's switch.
const std::map<std::string, Syntax>& syntaxes() {
    static const std::map<std::string, Syntax> all = {
        {"wait", {Kind::Wait, "wait SECONDS"}},
        {"down", {Kind::Down, "down X Y [FINGER]"}},
        {"move", {Kind::Move, "move X Y [FINGER]"}},
        {"up", {Kind::Up, "up X Y [FINGER]"}},
        {"tap", {Kind::Tap, "tap X Y"}},
        {"tap-node", {Kind::TapNode, "tap-node PATH"}},
        {"drag-node", {Kind::DragNode, "drag-node PATH X Y SECONDS"}},
        {"key", {Kind::KeyBack, "key back"}},
        {"shot", {Kind::Shot, "shot FILE.png"}},
        {"dump", {Kind::Dump, "dump FILE.json (or - for standard output)"}},
        {"host-log", {Kind::HostLog, "host-log FILE (or - for standard output)"}},
        {"assert-no-asset-failures", {Kind::AssertNoAssetFailures, "assert-no-asset-failures"}},
        {"quit", {Kind::Quit, "quit"}},
    };
    return all;
}

// '#' at the start or after a space begins a comment; inside a word it is text.
std::string stripComment(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1]))))
            return text.substr(0, i);
    return text;
}

// Splits at any run of whitespace, with no quoting, so a file name or node path cannot contain a
// space: "shot my file.png" is three words and fails the count.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The whole word must be a finite number. "12px" stops before the end and fails; "inf" and "nan"
// are read by from_chars but fail the last test.
bool number(const std::string& word, double& out) {
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The text must be longer than the ending, so ".png" alone is not a file name. Case matters:
// "a.PNG" fails.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// 0.5 gives 30 frames and 0.01 gives 1 (0.6 rounded up), but 0.005 gives 0.
long ScriptParser::framesFor(double seconds) { return std::lround(seconds * 60.0); }

// reason must come in empty, because the seconds checks below look at it to see whether a message
// was already set; parse passes a new string for each line. out stays empty unless the line holds
// a valid command.
bool ScriptParser::parseLine(const std::string& text, int line, std::optional<ScriptCommand>& out,
                             std::string& reason) {
    out.reset();
    std::vector<std::string> w = words(stripComment(text));
    if (w.empty()) return true;
    auto found = syntaxes().find(w[0]);
    if (found == syntaxes().end()) {
        reason = "unknown command '" + w[0] + "'";
        return false;
    }
    const Syntax& syntax = found->second;
    auto usage = [&] {
        reason = "expected: " + std::string(syntax.usage);
        return false;
    };
    // Fields a command does not read keep their defaults; that is how a tap ends up with finger 0.
    ScriptCommand c;
    c.kind = syntax.kind;
    c.line = line;
    // Reads w[at] and w[at + 1] unchecked, so callers test the word count first and rely on ||
    // stopping there.
    auto readPoint = [&](std::size_t at) {
        double x = 0, y = 0;
        if (!number(w[at], x) || !number(w[at + 1], y)) return false;
        // Far off any frame, yet well inside a float.
        if (std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate) return false;
        c.point = Vec2(static_cast<float>(x), static_cast<float>(y));
        return true;
    };
    // Sets reason only for a number out of range. For a word that is not a number it leaves reason
    // empty, and the caller falls back to the usage text: "wait -1" explains itself, "wait abc"
    // shows the form.
    auto readSeconds = [&](std::size_t at) {
        if (!number(w[at], c.seconds)) return false;
        if (c.seconds < 0) {
            reason = "seconds cannot be negative: " + w[at];
            return false;
        }
        if (c.seconds > kMaxSeconds) {
            reason = "at most " + std::to_string(static_cast<int>(kMaxSeconds)) + " seconds at a time, not " + w[at];
            return false;
        }
        return true;
    };

    switch (c.kind) {
        case Kind::Wait:
            if (w.size() != 2) return usage();
            if (!readSeconds(1)) return reason.empty() ? usage() : false;
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up:
            if (w.size() < 3 || w.size() > 4 || !readPoint(1)) return usage();
            if (w.size() == 4) {
                const std::string& f = w[3];
                auto [ptr, ec] = std::from_chars(f.data(), f.data() + f.size(), c.finger);
                // "1.5" leaves ptr at the dot and fails, as does a number too big for an int.
                if (ec != std::errc() || ptr != f.data() + f.size() || c.finger < 0 || c.finger >= kFingers) {
                    reason = "the finger is a whole number from 0 to " + std::to_string(kFingers - 1) + ": " + f;
                    return false;
                }
            }
            break;
        case Kind::Tap:
            if (w.size() != 3 || !readPoint(1)) return usage();
            break;
        case Kind::TapNode:
            if (w.size() != 2) return usage();
            c.path = w[1];
            break;
        case Kind::DragNode:
            if (w.size() != 5 || !readPoint(2)) return usage();
            if (!readSeconds(4)) return reason.empty() ? usage() : false;
            c.path = w[1];
            break;
        case Kind::KeyBack:
            if (w.size() != 2) return usage();
            if (w[1] != "back") {
                reason = "unknown key '" + w[1] + "' (the only key is back)";
                return false;
            }
            break;
        case Kind::Shot:
            if (w.size() != 2) return usage();
            if (!endsWith(w[1], ".png")) {
                reason = "a shot is saved as PNG: the file name must end in .png";
                return false;
            }
            c.path = w[1];
            break;
        case Kind::Dump:
        case Kind::HostLog:
            if (w.size() != 2) return usage();
            c.path = w[1];
            break;
        case Kind::AssertNoAssetFailures:
        case Kind::Quit:
            if (w.size() != 1) return usage();
            break;
    }
    // A path of slashes alone would become a NodePath without names, which matches nothing.
    if ((c.kind == Kind::TapNode || c.kind == Kind::DragNode) && c.path.find_first_not_of('/') == std::string::npos) {
        reason = "the node path has no names: '" + c.path + "'";
        return false;
    }
    out = c;
    return true;
}

// On failure out keeps the commands read before the bad line. Blank and comment lines count too,
// so the number reported matches the one in the text.
bool ScriptParser::parse(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error) {
    out.clear();
    std::istringstream in(text);
    int line = 0;
    for (std::string row; std::getline(in, row);) {
        ++line;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        std::optional<ScriptCommand> c;
        std::string reason;
        if (!parseLine(row, line, c, reason)) {
            error = {line, reason};
            return false;
        }
        if (c) out.push_back(*c);
    }
    return true;
}

}  // namespace engine
