#pragma once
// Starts the game inside the desktop host: the host's methods are in place
// before the first scene asks for them, the parents' volumes are laid over
// the sound player, and the simulated banner starts once the scene runs.
#include <memory>

#include "app/AppDelegate.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "host/DesktopHost.h"
#include "host/ScaledAudio.h"

class GameLauncher : public engine::ApplicationDelegate {
public:
    explicit GameLauncher(DesktopHost& host, float music = 1, float effects = 1)
        : _host(host), _music(music), _effects(effects) {}
    bool applicationDidFinishLaunching() override {
        if (_music < 1 || _effects < 1) {
            engine::Application* app = engine::Application::getInstance();
            const bool headless = app && app->options().isHeadless();
            // The device the program opened is closed before it is opened again.
            engine::AudioEngine::setInstance(nullptr);
            engine::AudioEngine::setInstance(
                std::make_unique<ScaledAudio>(engine::AudioEngine::createDefault(headless), _music, _effects));
        }
        _host.install();
        if (!_game.applicationDidFinishLaunching()) return false;
        _host.start();
        return true;
    }
    void applicationDidEnterBackground() override { _game.applicationDidEnterBackground(); }
    void applicationWillEnterForeground() override { _game.applicationWillEnterForeground(); }

private:
    DesktopHost& _host;
    float _music, _effects;
    AppDelegate _game;
};
