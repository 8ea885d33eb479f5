#pragma once
// Finds asset files: a relative path is tried against the asset root joined
// with each search path in the order they were added ("" first).
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils& getInstance();
    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return _root; }
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    void resetSearchPaths();
    // Full path of the file, or "" when no search path has it.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name) { return !fullPathForFilename(name).empty(); }
    // Whole file as bytes; empty when missing.
    std::string getContents(const std::string& name);
    void purgeCache() { _cache.clear(); }

private:
    FileUtils();
    std::string _root;
    std::vector<std::string> _searchPaths;
    std::unordered_map<std::string, std::string> _cache;
};

}  // namespace engine
