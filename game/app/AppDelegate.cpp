#include "app/AppDelegate.h"

#include "app/GameMain.h"
#include "app/ScreenManager.h"

bool AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    static GameMain* gameMain = new GameMain();  // lives for the whole run
    gameMain->onRun();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_LOGO, false);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }
void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
