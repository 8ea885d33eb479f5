/*
 * Keeps a process-wide list of host calls as text, in the order they were appended, with one mutex
 * guarding each access to it.
 */
#include "engine/platform/HostCallLog.h"

#include "engine/base/Log.h"

namespace engine {

HostCallLog& HostCallLog::getInstance() {
    static HostCallLog* log = new HostCallLog();  // host threads may outlive static destruction
    return *log;
}

void HostCallLog::append(const std::string& call) {
    logInfo("host call: %s", call.c_str());
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.push_back(call);
}

// Returns a copy made under the lock, so the caller can read it while other threads append.
std::vector<std::string> HostCallLog::entries() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _entries;
}

std::size_t HostCallLog::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _entries.size();
}

void HostCallLog::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _entries.clear();
}

}  // namespace engine
