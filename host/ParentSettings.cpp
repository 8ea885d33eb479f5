/*
 * Gathers the parents' settings from JSON files and command-line options into one object. The file
 * list runs from least to most important, and each file read is laid over the values already held,
 * so the last one to name a key wins. Options write to the same fields, so they override the files
 * only when taken after them. A bad file value becomes a warning and the reading goes on, while a
 * bad option stops with a reason.
 */
#include "host/ParentSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Empty and relative entries are dropped: "/a::b:/c" gives /a and /c.
std::vector<std::string> splitPath(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ':');)
        if (!part.empty() && part.front() == '/') out.push_back(part);
    return out;
}

// The whole text must be a number, so "50%" fails because parsing stops at the percent sign. Empty
// text needs its own test, since there the end pointer also sits on the terminator. On failure the
// output keeps its old value.
bool readPercent(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 100) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

// With XDG_CONFIG_DIRS="/a:/b" the order is /b, /a, then the user's own file, which therefore has
// the last word.
std::vector<fs::path> ParentSettings::files() {
    std::vector<fs::path> out;
    // XDG_CONFIG_DIRS lists the most important first; read it last.
    const char* dirs = std::getenv("XDG_CONFIG_DIRS");
    std::vector<std::string> system = splitPath(dirs && *dirs ? dirs : "/etc/xdg");
    // A list holding nothing but relative paths comes back empty, and the standard folder steps
    // in.
    if (system.empty()) system.push_back("/etc/xdg");
    for (auto it = system.rbegin(); it != system.rend(); ++it) out.push_back(fs::path(*it) / "menagerie" / "settings.json");
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is passed over for HOME; if neither is absolute, there is no user
    // file in the list.
    if (xdg && *xdg == '/') out.push_back(fs::path(xdg) / "menagerie" / "settings.json");
    else if (home && *home == '/') out.push_back(fs::path(home) / ".config" / "menagerie" / "settings.json");
    return out;
}

void ParentSettings::readFile(const fs::path& file, std::vector<std::string>& warnings) {
    std::error_code ec;
    // Having no settings file is normal, so it gives no warning.
    if (!fs::exists(file, ec)) return;
    const std::string where = "settings file " + file.string();
    std::ifstream in(file);
    // On Linux opening a directory for reading can succeed, so the stream's state alone does not
    // rule one out.
    if (!in || fs::is_directory(file, ec)) {
        warnings.push_back(where + " cannot be read; using the defaults");
        return;
    }
    // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        warnings.push_back(where + " is not a JSON object; using the defaults");
        return;
    }
    // Each setting on its own: one bad value spoils nothing else.
    ParentSettings next = *this;
    // A key the file leaves out keeps the value from an earlier file or the default.
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (j[key].is_boolean()) out = j[key].get<bool>();
        else warnings.push_back(where + ": \"" + key + "\" must be true or false; ignored");
    };
    auto percent = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        const auto& v = j[key];
        // The type is tested before the range, so 50.0 and "50" are both refused although they
        // look like whole numbers.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() <= 100)
            out = static_cast<int>(v.get<long long>());
        else warnings.push_back(where + ": \"" + key + "\" must be a whole number from 0 to 100; ignored");
    };
    flag("fullscreen", next.fullscreen);
    flag("mute", next.mute);
    percent("music_volume", next.musicVolume);
    percent("effects_volume", next.effectsVolume);
    flag("links", next.links);
    flag("kiosk", next.kiosk);
    // Keep this in step with the keys read above: a key missing here would be applied and still be
    // reported as ignored.
    static const char* known[] = {"fullscreen", "mute", "music_volume", "effects_volume", "links", "kiosk"};
    for (const auto& item : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || item.key() == k;
        // Most likely a typing slip: say so rather than quietly do nothing.
        if (!ok) warnings.push_back(where + ": unknown setting \"" + item.key() + "\"; ignored");
    }
    next.windowed = windowed;
    *this = next;
}

// Takes out the options it knows and leaves the others in their order for the caller. On a bad
// volume the argument list stays as it was, but options already met have taken effect.
bool ParentSettings::takeOptions(std::vector<std::string>& args, std::string& reason) {
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--mute") {
            mute = true;
        } else if (a == "--no-links") {
            links = false;
        } else if (a == "--kiosk") {
            kiosk = true;
        } else if (a == "--windowed") {
            windowed = true;
        } else if (a == "--music-volume" || a == "--effects-volume") {
            int& out = a == "--music-volume" ? musicVolume : effectsVolume;
            if (i + 1 >= args.size() || !readPercent(args[i + 1], out)) {
                reason = a + " takes a whole number from 0 to 100";
                return false;
            }
            // Steps over the number just read, so that "--music-volume 30 x" leaves only "x".
            ++i;
        } else {
            // --fullscreen ends up here too: it is not handled in this loop.
            rest.push_back(a);
        }
    }
    args.swap(rest);
    return true;
}

const char* ParentSettings::usage() {
    return "For parents; each can also be set in ~/.config/menagerie/settings.json, or for\n"
           "every user in /etc/xdg/menagerie/settings.json (see man menagerie):\n"
           "  --fullscreen          start full screen (\"fullscreen\": true)\n"
           "  --windowed            start in a window, whatever the settings say\n"
           "  --mute                no sound at all (\"mute\": true)\n"
           "  --music-volume N      music volume, 0 to 100 (\"music_volume\": N)\n"
           "  --effects-volume N    sound effects volume, 0 to 100 (\"effects_volume\": N)\n"
           "  --no-links            no links out of the game: no web pages, no mail (\"links\": false)\n"
           "  --kiosk               no quitting from inside the game (\"kiosk\": true)\n";
}
