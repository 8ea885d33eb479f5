#include "host/DesktopHost.h"

#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/BoundedJson.h"
#include "engine/engine.h"
#include "engine/host/HostMethods.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"
#include "platform/SDKManager.h"

extern char** environ;

namespace fs = std::filesystem;
using engine::HostMethods;
using engine::tr;

namespace {

// Runs a program with its own arguments, never through a shell.
void spawnDetached(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "menagerie: could not start %s\n", argv[0]);
        return;
    }
    // Reap it in the background so it leaves no zombie.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}

}  // namespace

DesktopHost::DesktopHost(DesktopHostOptions options) : _options(std::move(options)) {}

bool DesktopHost::isSafeLink(const std::string& a) {
    if (a.find_first_of("\n\r") != std::string::npos || a.empty() || a.front() == '-') return false;
    if (a.rfind("https://", 0) == 0 || a.rfind("http://", 0) == 0) return a.size() > 8;
    std::string path = a.rfind("file://", 0) == 0 ? a.substr(7) : a;
    return !path.empty() && path.front() == '/' && fs::path(path).extension() == ".html";
}

fs::path DesktopHost::picturesDir() {
    const char* xdg = std::getenv("XDG_PICTURES_DIR");
    if (xdg && *xdg == '/') return fs::path(xdg) / "Menagerie";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / "Pictures" / "Menagerie";
}

fs::path DesktopHost::newPicturePath(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &tm);
    fs::path p = dir / ("Menagerie " + std::string(stamp) + ".png");
    for (int n = 2; fs::exists(p); ++n) p = dir / ("Menagerie " + std::string(stamp) + " (" + std::to_string(n) + ").png");
    return p;
}

std::string DesktopHost::shownFolder(const fs::path& file) {
    std::string dir = file.parent_path().string();
    const char* home = std::getenv("HOME");
    const std::string h = home ? home : "";
    if (h.size() > 1 && dir.rfind(h, 0) == 0 && (dir.size() == h.size() || dir[h.size()] == '/'))
        dir = "~" + dir.substr(h.size());
    return dir;
}

std::map<std::string, std::string> DesktopHost::readLinkSettings(const fs::path& file) {
    std::map<std::string, std::string> out;
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A settings file is a few lines; anything huge or deep is not ours.
    auto j = engine::parseBoundedJson(text, {64 << 10, 8, false});
    if (j.is_discarded() || !j.is_object() || !j.contains("links") || !j["links"].is_object()) return out;
    for (auto& [k, v] : j["links"].items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
}

void DesktopHost::openLink(const std::string& key, const std::string& page) {
    if (!_options.interactive) return;
    auto it = _options.links.find(key);
    // Our own pages live in the asset tree, unless a settings file says otherwise.
    fs::path pages = _options.pagesDir.empty() ? fs::path(engine::FileUtils::getInstance().getAssetRoot()) / "host" / "pages"
                                               : _options.pagesDir;
    std::string address = it != _options.links.end() && !it->second.empty() ? it->second
                                                                           : fs::absolute(pages / page).string();
    if (!isSafeLink(address)) {
        std::fprintf(stderr, "menagerie: not opening the link for %s: only web pages and local .html files\n",
                     key.c_str());
        return;
    }
    spawnDetached({"xdg-open", address});
}

// Host drawings sit above everything the game draws.
constexpr int kHostZ = 100000;

void DesktopHost::toast(const std::string& text) {
    _lastToast = text;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->removeChildByName(kToastName);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float k = std::min(win.width / 1024, win.height / 768);
    engine::Label* label = engine::Label::create(text, 26 * k);
    if (!label) return;
    label->setTextColor({255, 255, 255, 255});
    label->enableOutline({75, 46, 57, 255}, std::max(2, static_cast<int>(4 * k)));
    // One line along the bottom edge, under the photo panel's frame and clear
    // of its buttons; a long folder name makes the line smaller, not taller.
    const float wide = label->getContentSize().width;
    if (wide > win.width * 0.94f) label->setScale(win.width * 0.94f / wide);
    label->setPosition(win.width / 2, win.height * kToastHeight);
    label->setOpacity(0);
    scene->addChild(label, kHostZ, kToastName);
    label->runAction(engine::Sequence::create(engine::FadeTo::create(0.2f, 255), engine::DelayTime::create(2.5f),
                                              engine::FadeTo::create(0.4f, 0), engine::RemoveSelf::create()));
}

engine::Node* DesktopHost::bannerNode() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(kBannerName) : nullptr;
}

void DesktopHost::showHouseBanner(bool on) {
    _bannerWanted = on;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || _options.bannerHeight <= 0) return;
    engine::Node* banner = scene->getChildByName(kBannerName);
    if (!on) {
        if (banner) banner->setVisible(false);
        return;
    }
    if (!_bannerLoaded) return;  // nothing to show before it has "loaded"
    if (!banner) {
        engine::Sprite* s = engine::Sprite::create("host/banner.png");
        if (!s) return;
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        s->setAnchorPoint({0, 0});
        s->setScale(win.width / s->getContentSize().width, _options.bannerHeight / s->getContentSize().height);
        scene->addChild(s, kHostZ, kBannerName);
        banner = s;
    }
    banner->setVisible(true);
}

bool DesktopHost::confirmExit() {
    if (!_options.interactive) return false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, tr("Stay")},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, tr("Leave")},
    };
    SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, tr("Menagerie"), tr("Leave the zoo?"), 2, buttons,
                           nullptr};
    int pressed = 0;
    return SDL_ShowMessageBox(&box, &pressed) == 0 && pressed == 1;
}

void DesktopHost::install() {
    HostMethods& h = HostMethods::getInstance();
    auto v = [&](const char* name, std::function<void()> fn) {
        h.registerMethod(name, "()V", [fn] {
            if (fn) fn();
            return std::string();
        });
    };
    // No advertising on the desktop: at most our own house banner, when asked to simulate one.
    v("showBanner", [this] { showHouseBanner(true); });
    v("hideBanner", [this] { showHouseBanner(false); });
    h.registerMethod("getBannerHeight", "()Ljava/lang/String;",
                     [this] { return std::to_string(_options.bannerHeight); });
    v("showChartBoostInterstitial", nullptr);
    v("showAdmobInterstitial", nullptr);
    v("showExit", [this] {
        if (confirmExit() && _options.quit) _options.quit();
    });
    v("showCommon", [this] { openLink("common", "common.html"); });
    v("onCommon", [this] { openLink("rate", "rateus.html"); });
    v("onMore", [this] { openLink("more", "moregames.html"); });
    v("onYinSiZhengCe", [this] { openLink("privacy", "privacy.html"); });
    h.registerMethod("getSDPictures", "()Ljava/lang/String;", [this] {
        _lastPicture = newPicturePath(picturesDir()).string();
        return _lastPicture;
    });
    // Only a photo that is really in its file is announced or mailed.
    v("savePrintScreen", [this] {
        if (!pictureIsThere()) return;
        std::string words = tr("Your photo is in {folder}");
        const std::string mark = "{folder}";
        if (auto at = words.find(mark); at != std::string::npos) words.replace(at, mark.size(), shownFolder(_lastPicture));
        toast(words);
    });
    v("sendEmailPrintScreen", [this] {
        if (_options.interactive && pictureIsThere())
            spawnDetached({"xdg-email", "--subject", tr("A photo from Menagerie"), "--attach", _lastPicture});
    });
}

bool DesktopHost::pictureIsThere() const {
    std::error_code ec;
    return !_lastPicture.empty() && fs::is_regular_file(_lastPicture, ec);
}

void DesktopHost::start() {
    if (_options.bannerHeight <= 0) return;
    // The banner "loads" one second of game time in, then reports from a
    // thread of its own, the way an ad library calls back.
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    scene->scheduleOnce(
        [this](float) {
            _bannerLoaded = true;
            // An ad library shows a banner that was asked for as soon as it has one.
            if (_bannerWanted) showHouseBanner(true);
            std::thread([] { ADBannerManager::onBannerSuccess(); }).detach();
        },
        1.0f, "host_banner_load");
}
