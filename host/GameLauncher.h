#pragma once
// Starts the game inside the desktop host: the host's methods are in place
// before the first scene asks for them, and the simulated banner starts once
// the scene runs.
#include "app/AppDelegate.h"
#include "host/DesktopHost.h"

class GameLauncher : public engine::ApplicationDelegate {
public:
    explicit GameLauncher(DesktopHost& host) : _host(host) {}
    bool applicationDidFinishLaunching() override {
        _host.install();
        if (!_game.applicationDidFinishLaunching()) return false;
        _host.start();
        return true;
    }
    void applicationDidEnterBackground() override { _game.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { _game.applicationWillEnterForeground(); }

private:
    DesktopHost& _host;
    AppDelegate _game;
};
