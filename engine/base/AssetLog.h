#pragma once
// Counts asset files that failed to load, so scripted runs can insist on zero.
// Each failure is reported once on standard error.
#include <string>
#include <vector>

namespace engine {

class AssetLog {
public:
    static AssetLog& getInstance();
    void recordFailure(const std::string& kind, const std::string& path);
    std::size_t failureCount() const { return _failures.size(); }
    const std::vector<std::string>& failures() const { return _failures; }
    void clear() { _failures.clear(); }
    // Fuzzers fail millions of loads on purpose; they keep the count only.
    void setEcho(bool on) { _echo = on; }

private:
    std::vector<std::string> _failures;
    bool _echo = true;
};

}  // namespace engine
