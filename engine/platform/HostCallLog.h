#pragma once
// Every call the game makes to its host, in order, as one line of text each.
// The host bridge appends; scripted runs print it with `host-log`. Calls may
// arrive from a host thread, hence the lock.
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class HostCallLog {
public:
    static HostCallLog& getInstance();
    void append(const std::string& call);
    std::vector<std::string> entries() const;
    std::size_t size() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _entries;
};

}  // namespace engine
