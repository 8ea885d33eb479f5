#pragma once
// What the phone host app did, done honestly on a desktop: no advertising,
// links open in the desktop's browser, photos go to the pictures folder.
// Registers the host helper's static methods by name and signature.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Node;
}

struct DesktopHostOptions {
    // False in headless and scripted runs: then no other program is started.
    bool interactive = true;
    // Starts another program (the browser, the mail program); by default a
    // detached process when interactive, nothing otherwise. Tests record.
    std::function<void(const std::vector<std::string>&)> launch;
    // The parents' settings: links out of the game at all, quitting from it.
    bool allowLinks = true;
    bool kiosk = false;
    // Height of a simulated house banner; 0 = no banner ever loads.
    int bannerHeight = 0;
    // Where pages we ship live; empty = the asset root's "host/pages".
    std::filesystem::path pagesDir;
    // Link addresses by key ("more", "rate", "privacy", "common"); empty keys
    // fall back to the shipped pages.
    std::map<std::string, std::string> links;
    // Ends the program (the exit prompt's yes).
    std::function<void()> quit;
};

class DesktopHost {
public:
    explicit DesktopHost(DesktopHostOptions options);
    // Registers every method with engine::HostMethods.
    void install();
    // Starts the simulated banner: it loads one second of game time after this
    // and reports from a host thread, as a phone's ad library does.
    void start();

    // Link addresses we are willing to open: http(s) pages and local .html files.
    static bool isSafeLink(const std::string& address);
    // The user's pictures folder as xdg-user-dir names it (user-dirs.dirs,
    // then $XDG_PICTURES_DIR, then ~/Pictures), with a Menagerie folder in it.
    static std::filesystem::path picturesDir();
    // XDG_PICTURES_DIR from a user-dirs.dirs file; "" when it has none.
    static std::string picturesFromUserDirs(const std::filesystem::path& file, const std::string& home);
    // A new file there, named by date and time; never an existing one.
    static std::filesystem::path newPicturePath(const std::filesystem::path& dir);
    // The folder of a file as a person reads it: the home folder as "~".
    static std::string shownFolder(const std::filesystem::path& file);
    // Reads "links" from a JSON settings file; a missing or broken file gives none.
    static std::map<std::string, std::string> readLinkSettings(const std::filesystem::path& file);

    const std::string& lastPicture() const { return _lastPicture; }
    const std::string& lastToast() const { return _lastToast; }

    // The simulated banner's picture while it shows; null otherwise.
    engine::Node* bannerNode() const;
    static constexpr const char* kBannerName = "host_banner";
    static constexpr const char* kToastName = "host_toast";
    // Where a toast's middle sits, as a share of the frame's height.
    static constexpr float kToastHeight = 0.044f;

private:
    void openLink(const std::string& key, const std::string& page);
    static std::filesystem::path pageInLanguage(const std::filesystem::path& pages, const std::string& page);
    void launch(const std::vector<std::string>& args);
    void toast(const std::string& text);
    void showHouseBanner(bool on);
    // The grown-ups' gate, then the keeper's question.
    void askToLeave();
    bool pictureIsThere() const;
    DesktopHostOptions _options;
    std::string _lastPicture;
    std::string _lastToast;
    bool _bannerLoaded = false;
    bool _bannerWanted = false;  // the game's last word: show or hide
};
