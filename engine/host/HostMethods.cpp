/*
 * Keeps callable methods in a map guarded by one mutex and runs them by name and signature, noting
 * each call in the shared HostCallLog, which log and clearLog pass through to.
 */
#include "engine/host/HostMethods.h"

#include "engine/platform/HostCallLog.h"

namespace engine {

HostMethods& HostMethods::getInstance() {
    // Allocated and not deleted, so it stays usable while other statics are destroyed at exit.
    static HostMethods* h = new HostMethods();
    return *h;
}

void HostMethods::registerMethod(const std::string& name, const std::string& signature, Method m) {
    std::lock_guard<std::mutex> lock(_mutex);
    // Registering the same pair again replaces the earlier method.
    _methods[{name, signature}] = std::move(m);
}

void HostMethods::removeMethod(const std::string& name, const std::string& signature) {
    std::lock_guard<std::mutex> lock(_mutex);
    _methods.erase({name, signature});
}

void HostMethods::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _methods.clear();
}

bool HostMethods::has(const std::string& name, const std::string& signature) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _methods.count({name, signature}) != 0;
}

std::optional<std::string> HostMethods::call(const std::string& name, const std::string& signature) {
    Method m;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _methods.find({name, signature});
        // Logged before the method runs, so calls it makes in turn come later in the log.
        HostCallLog::getInstance().append(name + " " + signature + (it == _methods.end() ? " (missing)" : ""));
        if (it == _methods.end()) return std::nullopt;
        // A copy, so the method can remove or replace its own entry while it runs.
        m = it->second;
    }
    // Outside the lock: a method may call back into us.
    return m();
}

std::vector<std::string> HostMethods::log() const { return HostCallLog::getInstance().entries(); }

void HostMethods::clearLog() { HostCallLog::getInstance().clear(); }

}  // namespace engine
