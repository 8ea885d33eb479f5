#pragma once
// What a parent decides for the game: a system-wide default
// (/etc/xdg/menagerie/settings.json), the user's own file
// ($XDG_CONFIG_HOME/menagerie/settings.json) over it, and command-line
// options over both. A broken file is never fatal: a warning, and what it
// would have changed stays as it was.
#include <filesystem>
#include <string>
#include <vector>

struct ParentSettings {
    bool fullscreen = false;
    bool mute = false;
    int musicVolume = 100;    // percent
    int effectsVolume = 100;  // percent
    bool links = true;        // more games, rate us, privacy, the grown-ups' page, mail
    bool kiosk = false;       // no way to quit from inside the game

    // Reads one file over the values it names. A missing file changes
    // nothing; an unreadable or broken one adds a warning and changes
    // nothing; a bad value adds a warning and leaves that one setting alone.
    void readFile(const std::filesystem::path& file, std::vector<std::string>& warnings);
    // The system's files, lowest first, then the user's.
    static std::vector<std::filesystem::path> files();
    // Takes the settings' options out of args, leaving the rest; false with
    // a reason on a bad value.
    bool takeOptions(std::vector<std::string>& args, std::string& reason);
    static const char* usage();

    float musicScale() const { return mute ? 0.0f : static_cast<float>(musicVolume) / 100.0f; }
    float effectsScale() const { return mute ? 0.0f : static_cast<float>(effectsVolume) / 100.0f; }
    // --windowed given: the settings' full screen does not apply.
    bool windowed = false;
};
