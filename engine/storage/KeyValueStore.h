#pragma once
// The saved game: a small key-value file. Every write lands on disk at once and
// atomically (temporary file, flush, rename), so a crash leaves either the old
// or the new store, never half of one. A value that is already stored is not
// written again. A file it cannot read (malformed, not an object, bigger or
// deeper than any store we write) is moved aside to store.json.broken.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxDepth = 16;

    // $XDG_DATA_HOME/menagerie, else ~/.local/share/menagerie (the account's
    // home when HOME is unset); empty when there is no home at all, and then
    // nothing is written.
    static std::filesystem::path defaultDirectory();
    // Moves the store (tests, --data-dir); the next access reads from there.
    void setDirectory(const std::filesystem::path& dir);
    std::filesystem::path filePath() const { return _dir / "store.json"; }

    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    // False when the file could not be written; the value is kept in memory.
    bool setIntegerForKey(const std::string& key, int value);
    bool setBoolForKey(const std::string& key, bool value);
    bool setStringForKey(const std::string& key, const std::string& value);

private:
    KeyValueStore();
    void load();
    bool save();
    bool setValue(const std::string& key, nlohmann::json value);
    std::filesystem::path _dir;
    nlohmann::json _data = nlohmann::json::object();
    bool _loaded = false;
    bool _warnedNoDir = false;
};

}  // namespace engine
