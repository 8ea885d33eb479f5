#include "host/DesktopHost.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/base/BoundedJson.h"
#include "engine/engine.h"
#include "engine/host/HostMethods.h"
#include "engine/text/Language.h"
#include "engine/text/Translate.h"
#include "engine/ui/Label.h"
#include "platform/ExitQuestionView.h"
#include "platform/GrownUpGateView.h"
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

std::string DesktopHost::picturesFromUserDirs(const fs::path& file, const std::string& home) {
    std::ifstream in(file);
    std::string found;
    for (std::string line; std::getline(in, line);) {
        // XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path in quotes; the last one counts.
        const std::string key = "XDG_PICTURES_DIR=";
        std::size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.compare(at, key.size(), key) != 0) continue;
        std::string value = line.substr(at + key.size());
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r')) value.pop_back();
        if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
        std::string raw = value.substr(1, value.size() - 2), path;
        for (std::size_t i = 0; i < raw.size(); ++i) path += raw[i] == '\\' && i + 1 < raw.size() ? raw[++i] : raw[i];
        if (path.rfind("$HOME", 0) == 0 && (path.size() == 5 || path[5] == '/')) path = home + path.substr(5);
        if (!path.empty() && path.front() == '/') found = path;
    }
    return found;
}

fs::path DesktopHost::picturesDir() {
    const char* homeEnv = std::getenv("HOME");
    const std::string home = homeEnv && *homeEnv == '/' ? homeEnv : "/tmp";
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path dirs = (config && *config == '/' ? fs::path(config) : fs::path(home) / ".config") / "user-dirs.dirs";
    std::string pictures = picturesFromUserDirs(dirs, home);
    if (pictures.empty()) {
        const char* xdg = std::getenv("XDG_PICTURES_DIR");
        pictures = xdg && *xdg == '/' ? xdg : home + "/Pictures";
    }
    return fs::path(pictures) / "Menagerie";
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
        dir = std::string("~").append(dir.substr(h.size()));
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

void DesktopHost::launch(const std::vector<std::string>& args) {
    if (_options.launch) _options.launch(args);
    else if (_options.interactive) spawnDetached(args);
}

// The family's language ("de_DE", then "de"), else the English page.
fs::path DesktopHost::pageInLanguage(const fs::path& pages, const std::string& page) {
    const std::string& lang = engine::Language::current();
    const bool plain = !lang.empty() && std::all_of(lang.begin(), lang.end(), [](unsigned char c) {
        return std::isalpha(c) || c == '_';
    });
    if (plain) {
        for (const std::string& l : {lang, lang.substr(0, lang.find('_'))}) {
            std::error_code ec;
            if (fs::is_regular_file(pages / l / page, ec)) return pages / l / page;
        }
    }
    return pages / page;
}

void DesktopHost::openLink(const std::string& key, const std::string& page) {
    if (!_options.allowLinks) return;
    auto it = _options.links.find(key);
    // Our own pages live in the asset tree, unless a settings file says otherwise.
    fs::path pages = _options.pagesDir.empty() ? fs::path(engine::FileUtils::getInstance().getAssetRoot()) / "host" / "pages"
                                               : _options.pagesDir;
    std::string address = it != _options.links.end() && !it->second.empty() ? it->second
                                                                           : fs::absolute(pageInLanguage(pages, page)).string();
    if (!isSafeLink(address)) {
        std::fprintf(stderr, "menagerie: not opening the link for %s: only web pages and local .html files\n",
                     key.c_str());
        return;
    }
    // A child never leaves the game alone: a grown-up opens the page.
    GrownUpGateView::ask([this, address] { launch({"xdg-open", address}); });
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

void DesktopHost::askToLeave() {
    if (_options.kiosk) return;
    GrownUpGateView::ask([this] {
        ExitQuestionView::ask([this] {
            if (_options.quit) _options.quit();
        });
    });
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
    v("showExit", [this] { askToLeave(); });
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
    // The photo panel asks a grown-up before it calls this.
    v("sendEmailPrintScreen", [this] {
        if (_options.allowLinks && pictureIsThere())
            launch({"xdg-email", "--subject", tr("A photo from Menagerie"), "--attach", _lastPicture});
    });
    SDKManager::getInstance()->setLinksAllowed(_options.allowLinks);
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
            // Played for real, the report comes from a thread. Headless and
            // scripted runs, where game time runs as fast as the machine
            // allows, report on this thread through the same hand-over: a
            // thread there only raced the clock (and, under the sanitizers,
            // the leak check at exit).
            if (_options.interactive) std::thread([] { ADBannerManager::onBannerSuccess(); }).detach();
            else ADBannerManager::onBannerSuccess();
        },
        1.0f, "host_banner_load");
}
