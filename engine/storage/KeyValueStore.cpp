/*
 * Keeps small settings in one JSON object, in memory and in a file. The first read or write of a
 * key loads the file; after that reads come from memory, and each write that changes a value saves
 * the whole object again. Saving goes through a temporary file and a rename, so the old file stays
 * whole until the new one is complete. With no directory to use, values last only as long as the
 * process.
 */
#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/BoundedJson.h"

namespace engine {

namespace fs = std::filesystem;

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore* s = new KeyValueStore();
    return *s;
}

KeyValueStore::KeyValueStore() : _dir(defaultDirectory()) {}

// Relative paths in the variables are passed over, as they would depend on the working directory.
// An empty result means memory only: load reads nothing and save returns false.
fs::path KeyValueStore::defaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return fs::path(xdg) / "menagerie";
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return fs::path(home) / ".local" / "share" / "menagerie";
    // Without HOME, the account's own home; never the folder we happen to run in.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return fs::path(pw->pw_dir) / ".local" / "share" / "menagerie";
    return {};
}

void KeyValueStore::setDirectory(const fs::path& dir) {
    _dir = dir;
    // The next access reads from the new directory; values held from the old one are dropped, not
    // carried over.
    _loaded = false;
    _data = nlohmann::json::object();
}

void KeyValueStore::load() {
    if (_loaded) return;
    // Set before reading, so a missing or broken file is tried once and not again at each access.
    _loaded = true;
    _data = nlohmann::json::object();
    if (_dir.empty()) return;
    std::ifstream in(filePath(), std::ios::binary);
    if (!in) return;  // first run
    std::stringstream buf;
    buf << in.rdbuf();
    std::string why;
    auto parsed = parseBoundedJson(buf.str(), {kMaxBytes, kMaxDepth, false}, &why);
    // Valid JSON of another kind, such as a list, is refused too, because the getters look keys up
    // in an object.
    if (!parsed.is_discarded() && parsed.is_object()) {
        _data = std::move(parsed);
        return;
    }
    if (why.empty()) why = "it is not a JSON object";
    // Set aside, not overwritten: a grown-up (or a later version) may still
    // get the coins back out of it. Only the latest broken one is kept.
    fs::path broken = _dir / "store.json.broken";
    bool kept = std::rename(filePath().c_str(), broken.c_str()) == 0;
    std::fprintf(stderr, "menagerie: saved game %s is unreadable (%s); %s, starting from defaults\n",
                 filePath().c_str(), why.c_str(),
                 kept ? ("kept as " + broken.string()).c_str() : "could not set it aside");
}

namespace {
// write may take fewer bytes than asked: if 4096 of 10000 go out, the loop carries on with the
// remaining 5904.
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
    if (_dir.empty()) {
        if (!_warnedNoDir)
            std::fprintf(stderr, "menagerie: no home folder to keep the saved game in; it lasts until the game ends\n");
        _warnedNoDir = true;
        return false;
    }
    std::error_code ec;
    fs::create_directories(_dir, ec);
    fs::path tmp = _dir / "store.json.tmp";
    // Whatever is left under our temporary name (a folder, a dead link) is ours to clear.
    if (fs::symlink_status(tmp, ec).type() != fs::file_type::not_found &&
        fs::symlink_status(tmp, ec).type() != fs::file_type::regular)
        fs::remove_all(tmp, ec);
    std::string text = _data.dump(2) + "\n";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The data must reach the disk before the rename; otherwise a crash could leave the real name
    // pointing at an incomplete file.
    bool ok = fd >= 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    // close comes first in the expression so that it runs even after a failed write, and its own
    // error counts as well.
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    // Both names are in the same directory, so the rename replaces the old file in one step.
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
    // A fraction such as 3.0, or a number kept as text, also gives the default.
    if (it == _data.end() || !it->is_number_integer()) return def;
    // A number past what an int holds reads as the default, not wrapped round.
    if (it->is_number_unsigned())
        return it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? it->get<int>()
                                                                                                       : def;
    std::int64_t v = it->get<std::int64_t>();
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max() ? static_cast<int>(v) : def;
}

// Only true and false count; a stored 1 gives the default.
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

bool KeyValueStore::setValue(const std::string& key, nlohmann::json value) {
    // Without loading first, the save below would replace the file with this one key and lose the
    // rest.
    load();
    // Writing what is already there would only risk the file for nothing.
    if (auto it = _data.find(key); it != _data.end() && *it == value) return true;
    _data[key] = std::move(value);
    // If this fails the new value still stands in memory, and reads return it until the process
    // ends or the directory changes.
    return save();
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int v) { return setValue(key, v); }

bool KeyValueStore::setBoolForKey(const std::string& key, bool v) { return setValue(key, v); }

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& v) { return setValue(key, v); }

}  // namespace engine
