#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore* s = new KeyValueStore();
    return *s;
}

KeyValueStore::KeyValueStore() : _dir(defaultDirectory()) {}

fs::path KeyValueStore::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "menagerie";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "menagerie";
}

void KeyValueStore::setDirectory(const fs::path& dir) {
    _dir = dir;
    _loaded = false;
    _data = nlohmann::json::object();
}

void KeyValueStore::load() {
    if (_loaded) return;
    _loaded = true;
    _data = nlohmann::json::object();
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return;  // first run
    std::stringstream buf;
    buf << in.rdbuf();
    auto parsed = nlohmann::json::parse(buf.str(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        std::fprintf(stderr, "menagerie: saved game %s is unreadable; starting from defaults\n",
                     filePath().c_str());
        return;
    }
    _data = std::move(parsed);
}

namespace {
bool writeAll(int fd, const std::string& s) {
    const char* p = s.data();
    std::size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) return false;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool KeyValueStore::save() {
    std::error_code ec;
    fs::create_directories(_dir, ec);
    fs::path tmp = _dir / "store.json.tmp";
    std::string text = _data.dump(2) + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), filePath().c_str()) == 0;
    if (ok) {
        // Make the rename itself durable.
        int dfd = ::open(_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dfd >= 0) {
            ::fsync(dfd);
            ::close(dfd);
        }
    } else {
        fs::remove(tmp, ec);
        std::fprintf(stderr, "menagerie: could not save the game to %s\n", filePath().c_str());
    }
    return ok;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) {
    load();
    auto it = _data.find(key);
    return it != _data.end() && it->is_number_integer() ? it->get<int>() : def;
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) {
    load();
    auto it = _data.find(key);
    return it != _data.end() && it->is_boolean() ? it->get<bool>() : def;
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) {
    load();
    auto it = _data.find(key);
    return it != _data.end() && it->is_string() ? it->get<std::string>() : def;
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int v) {
    load();
    _data[key] = v;
    return save();
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool v) {
    load();
    _data[key] = v;
    return save();
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& v) {
    load();
    _data[key] = v;
    return save();
}

}  // namespace engine
