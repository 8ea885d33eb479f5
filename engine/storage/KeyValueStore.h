#pragma once
// The saved game: a small key-value file. Every write lands on disk at once and
// atomically (temporary file, flush, rename), so a crash leaves either the old
// or the new store, never half of one.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    // $XDG_DATA_HOME/menagerie, else ~/.local/share/menagerie.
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
    std::filesystem::path _dir;
    nlohmann::json _data = nlohmann::json::object();
    bool _loaded = false;
};

}  // namespace engine
