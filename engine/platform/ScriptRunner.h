#pragma once
// Plays script commands against the running game: touches and keys go to the
// Director's event dispatcher, waits become frames of the target, shots and
// dumps go to files or to the given output stream ("-").
#include <bitset>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/ScriptCommand.h"
#include "engine/platform/ScriptParser.h"

namespace engine {

class ScriptTarget;

class ScriptRunner {
public:
    // A finger's touch id is its number; taps and drags use finger 0.
    static constexpr int kTouchId = 0;

    ScriptRunner(ScriptTarget& target, std::ostream& out);
    // False with a reason when the command failed.
    bool execute(const ScriptCommand& command, std::string& reason);
    // Runs until the end, a quit or the first failure (reported with its line).
    bool run(const std::vector<ScriptCommand>& commands, ScriptError& error);
    bool quitRequested() const { return _quit; }
    bool isFingerDown(int finger = kTouchId) const { return _fingersDown.test(static_cast<std::size_t>(finger)); }
    unsigned long long framesRun() const { return _frames; }

private:
    // False when the target was interrupted on the way.
    bool frames(long n, std::string& reason);
    bool touch(ScriptCommand::Kind kind, const Vec2& p, int finger, std::string& reason);
    bool tapNode(const std::string& path, std::string& reason);
    bool dragNode(const ScriptCommand& c, std::string& reason);
    bool writeText(const std::string& path, const std::string& text, std::string& reason);

    ScriptTarget& _target;
    std::ostream& _out;
    bool _quit = false;
    std::bitset<ScriptParser::kFingers> _fingersDown;
    unsigned long long _frames = 0;
};

}  // namespace engine
