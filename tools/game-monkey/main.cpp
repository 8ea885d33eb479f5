// The monkey: the real game, headless, played by seeded random input.
//   monkey [--seed N] [--events N] [--event-limit SECONDS] [--must-reach-every-scene]
// Exits 0 when every event was answered in time, 3 on a hang, 4 when a scene
// with a view was never reached (with --must-reach-every-scene), 5 when the
// game ended by itself; a sanitizer report ends it at once. The seed is printed first, so a failure replays.
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Monkey.h"
#include "halls/SceneViews.h"
#include "engine/platform/Application.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/platform/LaunchOptions.h"
#include "host/DesktopHost.h"
#include "host/GameLauncher.h"
#include "platform/GrownUpGateView.h"

namespace {

// The signal handler and the sanitizer callback receive no context of their own, so what they
// print has to be reachable through globals.
uint64_t g_seed = 0;
long g_event = 0;
Monkey* g_monkey = nullptr;

// Giving the current event number as --events makes the replay stop at the event that failed. The
// pointer is null before play starts and after it ends, and then only the seed line is printed.
void printRecent() {
    std::fprintf(stderr, "monkey: seed %llu failed at event %ld; replay with --seed %llu --events %ld\n",
                 static_cast<unsigned long long>(g_seed), g_event, static_cast<unsigned long long>(g_seed), g_event);
    if (!g_monkey) return;
    std::fprintf(stderr, "monkey: the last events, oldest first:\n");
    for (const std::string& e : g_monkey->recent()) std::fprintf(stderr, "  %s\n", e.c_str());
}

void onHang(int) {
    // Only async-safe calls would do strictly; the run is over either way.
    std::fprintf(stderr, "monkey: an event took longer than the limit: the game hangs\n");
    printRecent();
    // Leaves without running destructors or exit handlers, which could block on the state the hung
    // game left behind.
    std::_Exit(3);
}

// The defaults apply when an option is not given; eventLimit is in whole seconds, as alarm takes
// it.
struct Settings {
    uint64_t seed = 0;
    long events = 2000;
    unsigned eventLimit = 30;
    bool mustReachAll = false;
    bool listScenes = false;
    std::string assets;
};

// Wraps the real game's launcher and plays the whole run inside the launch callback, advancing
// frames through the monkey rather than waiting for the application's own loop. The result is kept
// in _status for main to read after the application has returned.
class MonkeyRun : public engine::ApplicationDelegate {
public:
    MonkeyRun(engine::Application& app, DesktopHost& host, const Settings& s) : _app(app), _game(host), _s(s) {}
    bool applicationDidFinishLaunching() override {
        // A game that does not launch ends the run before any event is played.
        if (!_game.applicationDidFinishLaunching()) return false;
        GrownUpGateView::replayable(static_cast<unsigned>(_s.seed));
        Monkey monkey(_app, _s.seed);
        g_monkey = &monkey;
        auto started = std::chrono::steady_clock::now();
        // The count is the global itself, so a handler sees the event in progress. Each alarm call
        // replaces the one before, giving every event the full limit. After the loop g_event is
        // one past the last event played: 2000 events leave it at 2001, which is why g_event - 1
        // is reported below.
        for (g_event = 1; g_event <= _s.events && !_app.isQuitting(); ++g_event) {
            ::alarm(_s.eventLimit);
            monkey.playOne();
        }
        ::alarm(0);
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::string scenes;
        for (const std::string& n : monkey.scenesReached()) scenes += (scenes.empty() ? "" : ", ") + n;
        std::printf("monkey: seed %llu: %ld events, %ld frames (%.0f s of game time) in %.1f s; scenes: %s\n",
                    static_cast<unsigned long long>(_s.seed), g_event - 1, monkey.framesPlayed(),
                    monkey.framesPlayed() / 60.0, wall, scenes.c_str());
        // Nobody answers the exit prompt here, so the game has no reason to end.
        if (g_event - 1 < _s.events) {
            std::printf("monkey: the game ended by itself after %ld events\n", g_event - 1);
            printRecent();
            _status = 5;
        }
        // Goes through the whole table rather than stopping at the first gap, so one run names all
        // the unreached views. If the game also ended early, status 4 replaces the 5 set above.
        if (_s.mustReachAll) {
            for (const SceneViews::Entry& e : SceneViews::all()) {
                if (!monkey.scenesReached().count(e.viewClass)) {
                    std::printf("monkey: %s was never reached\n", e.viewClass);
                    _status = 4;
                }
            }
        }
        // The monkey is a local of this method, and the death callback can still run during
        // shutdown, so the pointer must be cleared before the object goes.
        g_monkey = nullptr;
        _app.quit();
        return true;
    }
    void applicationDidEnterBackground() override { _game.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { _game.applicationWillEnterForeground(); }
    int status() const { return _status; }

private:
    engine::Application& _app;
    GameLauncher _game;
    Settings _s;
    int _status = 0;
};

bool parse(int argc, char** argv, Settings& s) {
    // A default seed below one million is short enough to retype; --seed itself takes any 64-bit
    // number.
    s.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps past the value only when there is one. A missing value gives null, the branch's
        // condition fails, and the argument ends up in the usage branch.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--must-reach-every-scene") {
            s.mustReachAll = true;
        } else if (a == "--list-scenes") {
            s.listScenes = true;
        } else if (a == "--seed" && (v = value())) {
            s.seed = std::strtoull(v, nullptr, 10);
        } else if (a == "--events" && (v = value())) {
            s.events = std::strtol(v, nullptr, 10);
        } else if (a == "--event-limit" && (v = value())) {
            s.eventLimit = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        } else if (a == "--assets" && (v = value())) {
            s.assets = v;
        } else {
            std::fprintf(stderr, "usage: monkey [--seed N] [--events N] [--event-limit SECONDS] [--assets DIR] "
                                 "[--must-reach-every-scene] [--list-scenes]\n");
            return false;
        }
    }
    // strtol and strtoul give 0 for text that is not a number, so such values are refused here
    // together with a plain zero. A zero limit would also switch the alarm off.
    return s.events > 0 && s.eventLimit > 0;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    if (!parse(argc, argv, s)) return 2;
    // Listing needs only the table, so it finishes before a folder or an application is created.
    if (s.listScenes) {
        for (const SceneViews::Entry& e : SceneViews::all()) std::printf("%s\n", e.viewClass);
        return 0;
    }
    g_seed = s.seed;
    std::printf("monkey: seed %llu, %ld events, %u s an event at most\n", static_cast<unsigned long long>(s.seed),
                s.events, s.eventLimit);
    // _Exit need not flush stdio, so the seed line is pushed out before anything can hang.
    std::fflush(stdout);
    __sanitizer_set_death_callback(printRecent);
    std::signal(SIGALRM, onHang);

    // A saved game and a photo folder of its own, gone afterwards.
    namespace fs = std::filesystem;
    // The process id keeps runs started side by side out of each other's saved games.
    fs::path scratch = fs::temp_directory_path() / ("menagerie-monkey-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    ::setenv("XDG_PICTURES_DIR", (scratch / "pictures").c_str(), 1);
    engine::LaunchOptions options;
    options.headless = true;
    options.assets = s.assets;
    options.dataDir = (scratch / "data").string();
    engine::Application app("Menagerie monkey", options);
    DesktopHostOptions hostOptions;
    hostOptions.interactive = false;
    // Holds app by reference; app is declared before host and therefore outlives it.
    hostOptions.quit = [&app] { app.quit(); };
    DesktopHost host(hostOptions);
    MonkeyRun run(app, host, s);
    int status = app.run(run);
    fs::remove_all(scratch);
    // A failure reported by the application itself comes before the monkey's own result.
    return status != 0 ? status : run.status();
}
