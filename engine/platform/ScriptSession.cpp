#include "engine/platform/ScriptSession.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/platform/ScriptParser.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/platform/ScriptTarget.h"

namespace engine {

namespace {

// Lines from a descriptor without blocking the window: waits in short polls
// and lets the caller keep the program alive in between.
class LineReader {
public:
    LineReader(int fd, const std::function<void()>& idle, const ScriptTarget& target)
        : _fd(fd), _idle(idle), _target(target) {}

    // Nothing at end of input (or when the target stops).
    std::optional<std::string> next() {
        for (;;) {
            if (std::size_t nl = _buffer.find('\n'); nl != std::string::npos) {
                std::string line = _buffer.substr(0, nl);
                _buffer.erase(0, nl + 1);
                return line;
            }
            if (_eof || _target.interrupted()) {
                if (_buffer.empty()) return std::nullopt;
                std::string last;
                last.swap(_buffer);
                return last;
            }
            pollfd p{_fd, POLLIN, 0};
            int ready = ::poll(&p, 1, 50);
            if (ready < 0 && errno != EINTR) _eof = true;
            if (ready <= 0) {
                if (_idle) _idle();
                continue;
            }
            char chunk[4096];
            ssize_t n = ::read(_fd, chunk, sizeof chunk);
            if (n > 0)
                _buffer.append(chunk, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                _eof = true;
        }
    }

private:
    int _fd;
    const std::function<void()>& _idle;
    const ScriptTarget& _target;
    std::string _buffer;
    bool _eof = false;
};

}  // namespace

ScriptSession::ScriptSession(ScriptTarget& target, std::function<void()> idle)
    : _target(target), _idle(std::move(idle)) {}

int ScriptSession::runFile(const std::string& path, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A folder opens like a file and reads as nothing: an empty script that "passes".
    if (std::filesystem::is_directory(path, ec)) {
        err << path << ": is a folder, not a script\n";
        return 2;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        err << path << ": cannot read the script\n";
        return 2;
    }
    std::vector<ScriptCommand> commands;
    ScriptError error;
    // The whole script is checked before anything runs: a typo at the end
    // should not cost a long run.
    if (!ScriptParser::parse(text.str(), commands, error)) {
        err << path << ":" << error.line << ": " << error.reason << "\n";
        return 1;
    }
    ScriptRunner runner(_target, out);
    if (!runner.run(commands, error)) {
        err << path << ":" << error.line << ": " << error.reason << "\n";
        return 1;
    }
    return 0;
}

int ScriptSession::runInteractive(int fd, std::ostream& out) {
    ScriptRunner runner(_target, out);
    LineReader reader(fd, _idle, _target);
    int line = 0;
    while (std::optional<std::string> text = reader.next()) {
        ++line;
        if (!text->empty() && text->back() == '\r') text->pop_back();
        std::optional<ScriptCommand> command;
        std::string reason;
        if (!ScriptParser::parseLine(*text, line, command, reason)) {
            out << "error: " << reason << std::endl;
            continue;
        }
        if (!command) continue;  // blank lines and comments get no answer
        if (runner.execute(*command, reason))
            out << "ok" << std::endl;
        else
            out << "error: " << reason << std::endl;
        if (runner.quitRequested()) return 0;
    }
    return _target.interrupted() ? 1 : 0;
}

}  // namespace engine
