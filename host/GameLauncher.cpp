/*
 * Wraps the game's launch in the desktop's own set-up: sound is settled first, then host methods,
 * then the game, then the banner.
 */
#include "host/GameLauncher.h"

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/Application.h"
#include "engine/text/Translate.h"
#include "host/ScaledAudio.h"

bool GameLauncher::applicationDidFinishLaunching() {
    if (engine::Application* app = engine::Application::getInstance()) {
        app->setWindowTitle(engine::tr("Menagerie"));
        app->setWindowIcon(kWindowIcon);
    }
    // With both volumes at 1 the player already in place stays; lowering either one puts a scaling
    // layer around a new player.
    if (_music < 1 || _effects < 1) {
        engine::Application* app = engine::Application::getInstance();
        const bool headless = app && app->options().isHeadless();
        // The device opens after the first frame, so nothing was opened yet.
        engine::AudioEngine::setInstance(nullptr);
        engine::AudioEngine::setInstance(
            std::make_unique<ScaledAudio>(engine::AudioEngine::createDeferred(headless), _music, _effects));
    }
    _host.install();
    // The banner's timer hangs on the running scene, so it can only start after this.
    if (!_game.applicationDidFinishLaunching()) return false;
    _host.start();
    return true;
}
