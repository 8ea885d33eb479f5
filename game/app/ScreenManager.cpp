/*
 * Swaps scenes in two halves: changeScene clears away the old one, and loadingCallBack builds the
 * view for the scene stored in _current. With a cover, the steps hang on the cover's own action:
 * the layers are emptied at 0.3 s, the caches purged at 0.8 s, the new view built at 1.3 s and the
 * cover sent off at 1.5 s. Without one, both halves run within the call.
 */
#include "app/ScreenManager.h"

#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "app/LoadingView.h"
#include "app/MainLayer.h"
#include "app/UiLayer.h"
#include "fx/SoundManager.h"
#include "halls/SceneViews.h"
#include "platform/SDKManager.h"
#include "state/DataManager.h"
#include "tools/SelectOperateManager.h"
#include "views/HeadManager.h"
#include "views/ScreenScale.h"


ScreenManager* ScreenManager::getInstance() {
    static ScreenManager* s = new ScreenManager();
    return s;
}

float ScreenManager::getScreenBigScale() { return screen::bigScale(); }
float ScreenManager::getScreenSmallScale() { return screen::smallScale(); }
float ScreenManager::getScreenFullScaleX() { return screen::fullScaleX(); }
float ScreenManager::getScreenFullScaleY() { return screen::fullScaleY(); }
float ScreenManager::getScreenBigScale680_1024() { return screen::bigScale680_1024(); }
float ScreenManager::getScreenSmallScale680_1024() { return screen::smallScale680_1024(); }
float ScreenManager::getScreenFullScaleX680_1024() { return screen::fullScaleX680_1024(); }
float ScreenManager::getScreenFullScaleY680_1024() { return screen::fullScaleY680_1024(); }
bool ScreenManager::getScreenNodeVisible(Node* node) { return screen::ancestorsVisible(node); }

void ScreenManager::changeScene(CURRENTSCENE scene, bool withCover) {
    // A finger still down (a drag, a half-pressed button) ends here, cleanly,
    // while the old view and its pictures still exist.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    SelectOperateManager::getInstance()->removeSelectOperate();
    // Stored before either path goes on, because loadingCallBack takes no argument and builds
    // whatever scene is current when it runs.
    _current = scene;
    ButtonLayer::getInstance()->setNextVisible(false);
    // This has to come before the new cover is added to the same layer, or the cover would be
    // removed with the rest.
    EffectLayer::getInstance()->removeAllChildren();
    SDKManager::getInstance()->hideBanner();
    // The direct path empties the main layer but leaves the UI layer, running sounds and caches
    // alone.
    if (!withCover) {
        MainLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }
    LoadingView* cover = LoadingView::create();
    if (!cover) return;
    EffectLayer::getInstance()->addChild(cover, 200);
    // The purge waits until the old views have been removed and no longer hold what they used, and
    // it precedes the new view so as not to touch what that loads.
    cover->runAction(Sequence::create(
        DelayTime::create(0.3f), CallFunc::create([] {
            MainLayer::getInstance()->removeAllChildren();
            UiLayer::getInstance()->removeAllChildren();
            SoundManager::getInstance()->stopAllEffect();
            HeadManager::getInstance()->removeClickHead();
        }),
        DelayTime::create(0.5f), CallFunc::create([] { Director::getInstance()->purgeCachedData(); }),
        DelayTime::create(0.5f), CallFunc::create([this] { loadingCallBack(); }), DelayTime::create(0.2f),
        CallFunc::create([cover] { cover->onClear(); })));
}

void ScreenManager::loadingCallBack() {
    ButtonLayer::getInstance()->changeScene();
    SoundManager::getInstance()->playBgSound("sound/bg.mp3");
    SDKManager* sdk = SDKManager::getInstance();
    // changeScene has hidden the banner, so each scene that wants it must ask for it again here;
    // the logo and the empty scene do not.
    switch (_current) {
        case CURRENTSCENE_LOGO:
        case CURRENTSCENE_NONE:
            break;
        case CURRENTSCENE_HOME:
            sdk->showBanner();
            // The flag is read before it is set: an arrival that finds it unset gets the banner
            // alone, and later ones get the interstitial too.
            if (DataManager::getInstance()->getFirstHome()) sdk->showCBInterstial();
            DataManager::getInstance()->setFirstHome(true);
            break;
        case CURRENTSCENE_MAP:
        case CURRENTSCENE_DUIBAI:
        case CURRENTSCENE_ZHANSHI:
            sdk->showBanner();
            break;
        case CURRENTSCENE_CAOSHI:
        case CURRENTSCENE_MENGSHOU:
        case CURRENTSCENE_BEIJI:
            sdk->showBanner();
            sdk->showAmobInterstial();
            break;
        case CURRENTSCENE_FEIQIN:
        case CURRENTSCENE_ZHENXI:
            sdk->showBanner();
            sdk->showCBInterstial();
            break;
    }
    // A view whose initialisation fails yields null and leaves the layer empty.
    MainLayer::getInstance()->addUINode(SceneViews::create(_current));
}
