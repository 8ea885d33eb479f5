#pragma once
// Plays script commands against the running game: touches and keys go to the
// Director's event dispatcher, waits become frames of the target, shots and
// dumps go to files or to the given output stream ("-").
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
    static constexpr int kTouchId = 0;

    ScriptRunner(ScriptTarget& target, std::ostream& out);
    // False with a reason when the command failed.
    bool execute(const ScriptCommand& command, std::string& reason);
    // Runs until the end, a quit or the first failure (reported with its line).
    bool run(const std::vector<ScriptCommand>& commands, ScriptError& error);
    bool quitRequested() const { return _quit; }
    bool isFingerDown() const { return _fingerDown; }
    unsigned long long framesRun() const { return _frames; }

private:
    // False when the target was interrupted on the way.
    bool frames(long n, std::string& reason);
    bool touch(ScriptCommand::Kind kind, const Vec2& p, std::string& reason);
    bool tapNode(const std::string& path, std::string& reason);
    bool dragNode(const ScriptCommand& c, std::string& reason);
    bool writeText(const std::string& path, const std::string& text, std::string& reason);

    ScriptTarget& _target;
    std::ostream& _out;
    bool _quit = false;
    bool _fingerDown = false;
    unsigned long long _frames = 0;
};

}  // namespace engine
