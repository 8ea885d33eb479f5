#include "app/AppDelegate.h"

#include "app/GameMain.h"
#include "app/ScreenManager.h"

bool AppDelegate::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->setDisplayStats(false);
    d->setAnimationInterval(1.0 / 60);
    // Sharp pictures on big frames: the 2x set over 1.25 points a pixel.
    const Size win = d->getWinSize();
    TextureCache::getInstance().setPictureScale(TextureCache::pictureScaleForFrame(win.width, win.height));
    static GameMain* gameMain = new GameMain();  // lives for the whole run
    gameMain->onRun();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_LOGO, false);
    return true;
}

void AppDelegate::applicationDidEnterBackground() { Director::getInstance()->stopAnimation(); }
void AppDelegate::applicationWillEnterForeground() { Director::getInstance()->startAnimation(); }
