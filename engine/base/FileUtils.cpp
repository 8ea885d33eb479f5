#include "engine/base/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

FileUtils& FileUtils::getInstance() {
    static FileUtils* f = new FileUtils();
    return *f;
}

FileUtils::FileUtils() : _root("."), _searchPaths{""} {}

void FileUtils::setAssetRoot(const std::string& dir) {
    // Made absolute once: a found path is looked up again later, and a
    // relative root would be put in front of it a second time.
    std::error_code ec;
    fs::path abs = dir.empty() ? fs::path() : fs::absolute(dir, ec);
    _root = ec ? dir : abs.lexically_normal().string();
    if (_root.size() > 1 && _root.back() == '/') _root.pop_back();
    _cache.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    _searchPaths.push_back(path);
    _cache.clear();
}

void FileUtils::resetSearchPaths() {
    _searchPaths = {""};
    _cache.clear();
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    auto it = _cache.find(name);
    if (it != _cache.end()) return it->second;
    std::string found;
    std::error_code ec;
    if (name.front() == '/') {
        if (fs::is_regular_file(name, ec)) found = name;
    } else {
        for (const std::string& sp : _searchPaths) {
            fs::path p = fs::path(_root) / sp / name;
            if (fs::is_regular_file(p, ec)) {
                found = p.lexically_normal().string();
                break;
            }
        }
    }
    // Misses are cached too: the asset tree does not change while we run.
    _cache[name] = found;
    return found;
}

std::string FileUtils::getContents(const std::string& name) {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return {};
    // Straight into the string: pictures are read whole, and a stream in
    // between would copy each one twice more.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace engine
