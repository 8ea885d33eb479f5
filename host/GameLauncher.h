#pragma once
// Starts the game inside the desktop host: the window gets the game's name
// and icon, the parents' volumes are laid over the sound player, the host's
// methods are in place before the first scene asks for them, and the
// simulated banner starts once the scene runs.
#include "app/AppDelegate.h"
#include "host/DesktopHost.h"

class GameLauncher : public engine::ApplicationDelegate {
public:
    // The icon, drawn by the build from assets/host/menagerie.svg.
    static constexpr const char* kWindowIcon = "host/menagerie.png";

    explicit GameLauncher(DesktopHost& host, float music = 1, float effects = 1)
        : _host(host), _music(music), _effects(effects) {}
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override { _game.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { _game.applicationWillEnterForeground(); }

private:
    DesktopHost& _host;
    float _music, _effects;
    AppDelegate _game;
};
