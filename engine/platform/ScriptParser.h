#pragma once
// Reads automation scripts: one command a line, '#' starts a comment, blank
// lines are skipped. Errors name the line.
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/ScriptCommand.h"

namespace engine {

struct ScriptError {
    int line = 0;
    std::string reason;
};

class ScriptParser {
public:
    // A wait or a drag of an hour of game time at most: longer is a typo, and
    // would keep a headless run busy for ages.
    static constexpr double kMaxSeconds = 3600;
    static constexpr double kMaxCoordinate = 1e6;

    // A command, or nothing for a blank or comment line; false and a reason
    // when the line is not a command we know.
    static bool parseLine(const std::string& text, int line, std::optional<ScriptCommand>& out,
                          std::string& reason);
    // A whole script; stops at the first bad line.
    static bool parse(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error);
    // Fingers a script can use: 0 to kFingers - 1.
    static constexpr int kFingers = 10;
    // Seconds to whole frames at 60 a second, rounded to the nearest.
    static long framesFor(double seconds);
};

}  // namespace engine
