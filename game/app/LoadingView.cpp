#include "app/LoadingView.h"

#include "app/ScreenManager.h"
#include "engine/render/FadeOutTRTiles.h"
#include "engine/render/Sprite.h"

void LoadingView::onEnter() {
    NodeGrid::onEnter();
    if (_swallow) return;
    _swallow = EventListenerTouchOneByOne::create();
    _swallow->setSwallowTouches(true);
    _swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_swallow, this);
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* cover = Sprite::create("loader/loading.png")) {
        cover->setPosition(win.width / 2, win.height / 2);
        cover->setScale(ScreenManager::getInstance()->getScreenBigScale());
        cover->setOpacity(0);
        addChild(cover);
        cover->runAction(FadeTo::create(0.5f, 255));
    }
}

void LoadingView::onClear() {
    runAction(FadeOutTRTiles::create(1.5f, Size(8, 8)));
    runAction(Sequence::create(DelayTime::create(1.5f), RemoveSelf::create()));
}
