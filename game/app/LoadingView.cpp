#include "app/LoadingView.h"

#include "app/ScreenManager.h"
#include "engine/render/FadeOutTRTiles.h"
#include "engine/render/Sprite.h"

namespace {
const char* const kPicture = "loader/loading.png";
}

void LoadingView::onEnter() {
    NodeGrid::onEnter();
    if (_swallow) return;
    _swallow = EventListenerTouchOneByOne::create();
    _swallow->setSwallowTouches(true);
    _swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_swallow, this);
    Size win = Director::getInstance()->getWinSize();
    if (Sprite* cover = Sprite::create(kPicture)) {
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

void LoadingView::onExit() {
    NodeGrid::onExit();
    // A whole screen of pixels, shown again only at the next change of
    // scene; decoding it then costs less than holding it all the while.
    removeAllChildren();
    TextureCache::getInstance().removeTextureIfUnused(kPicture);
}
