#include "host/GameLauncher.h"

#include "engine/platform/Application.h"
#include "engine/text/Translate.h"

bool GameLauncher::applicationDidFinishLaunching() {
    if (engine::Application* app = engine::Application::getInstance()) {
        app->setWindowTitle(engine::tr("Menagerie"));
        app->setWindowIcon(kWindowIcon);
    }
    _host.install();
    if (!_game.applicationDidFinishLaunching()) return false;
    _host.start();
    return true;
}
