/*
 * Centres the logo and hands over to the home scene; the timer runs on the view itself, so the
 * change comes even if the picture fails to load.
 */
#include "app/LogoView.h"

#include "app/ScreenManager.h"
#include "engine/render/Sprite.h"

void LogoView::onRun() {
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* logo = Sprite::create("loader/logo.png")) {
        logo->setPosition(win.width / 2, win.height / 2);
        logo->setScale(ScreenManager::getInstance()->getScreenBigScale());
        addChild(logo);
    }
    runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
        ScreenManager::getInstance()->changeScene(CURRENTSCENE_HOME, true);
    })));
}
