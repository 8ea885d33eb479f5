#pragma once
// The host app's static helper methods, looked up by name and signature the
// way a phone host's helper class is. Every call, found or not, is logged in
// order so scripted runs can read what the game asked of its host.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HostMethods {
public:
    // A method returns text ("" for void methods).
    using Method = std::function<std::string()>;
    static HostMethods& getInstance();

    void registerMethod(const std::string& name, const std::string& signature, Method m);
    void removeMethod(const std::string& name, const std::string& signature);
    void clear();
    bool has(const std::string& name, const std::string& signature) const;

    // Calls the method when the host has it; nullopt when it does not.
    std::optional<std::string> call(const std::string& name, const std::string& signature);

    // "name signature" for every call in order, as HostCallLog keeps it;
    // missing ones end in " (missing)".
    std::vector<std::string> log() const;
    void clearLog();

private:
    mutable std::mutex _mutex;
    std::map<std::pair<std::string, std::string>, Method> _methods;
};

}  // namespace engine
