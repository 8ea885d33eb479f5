/*
 * Keeps one process-wide list of failed loads; a repeated kind and path is neither stored nor
 * printed again.
 */
#include "engine/base/AssetLog.h"

#include <algorithm>
#include <cstdio>

namespace engine {

AssetLog& AssetLog::getInstance() {
    // Never deleted, so it stays usable during static destruction.
    static AssetLog* log = new AssetLog();
    return *log;
}

void AssetLog::recordFailure(const std::string& kind, const std::string& path) {
    std::string entry = kind + ": " + path;
    if (std::find(_failures.begin(), _failures.end(), entry) != _failures.end()) return;
    if (_echo) std::fprintf(stderr, "menagerie: could not load %s\n", entry.c_str());
    _failures.push_back(entry);
}

}  // namespace engine
