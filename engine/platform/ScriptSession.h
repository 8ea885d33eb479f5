#pragma once
// Runs an automation script for the program: from a file, stopping with
// "FILE:LINE: reason" at the first failure, or command by command from a
// stream, answering each with "ok" or "error: <reason>".
#include <functional>
#include <iosfwd>
#include <string>

namespace engine {

class ScriptTarget;

class ScriptSession {
public:
    // idle runs while the session waits for the next command to arrive.
    ScriptSession(ScriptTarget& target, std::function<void()> idle = {});

    // 0 at the end or at quit; 1 when a line fails; 2 when the file cannot be read.
    int runFile(const std::string& path, std::ostream& out, std::ostream& err);
    // Reads commands from the file descriptor until end of input or quit.
    // 0 then; 1 when the target was interrupted.
    int runInteractive(int fd, std::ostream& out);

private:
    ScriptTarget& _target;
    std::function<void()> _idle;
};

}  // namespace engine
