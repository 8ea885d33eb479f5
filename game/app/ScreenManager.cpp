#include "app/ScreenManager.h"

#include <algorithm>
#include <map>

#include "app/ButtonLayer.h"
#include "app/DuiBaiView.h"
#include "app/EffectLayer.h"
#include "app/HomeView.h"
#include "app/LoadingView.h"
#include "app/LogoView.h"
#include "app/MainLayer.h"
#include "app/UiLayer.h"
#include "fx/SoundManager.h"
#include "halls/beiji/BeiJiGuanView.h"
#include "platform/SDKManager.h"
#include "state/DataManager.h"
#include "state/MapView.h"
#include "tools/SelectOperateManager.h"
#include "views/HeadManager.h"

namespace {
std::map<int, ScreenManager::ViewFactory>& factories() {
    static std::map<int, ScreenManager::ViewFactory> f{
        {CURRENTSCENE_LOGO, [] { return static_cast<Node*>(LogoView::create()); }},
        {CURRENTSCENE_HOME, [] { return static_cast<Node*>(HomeView::create()); }},
        {CURRENTSCENE_MAP, [] { return static_cast<Node*>(MapView::create()); }},
        {CURRENTSCENE_DUIBAI, [] { return static_cast<Node*>(DuiBaiView::create()); }},
        {CURRENTSCENE_BEIJI, [] { return static_cast<Node*>(BeiJiGuanView::create()); }},
    };
    return f;
}
Size win() { return Director::getInstance()->getWinSize(); }
}  // namespace

ScreenManager* ScreenManager::getInstance() {
    static ScreenManager* s = new ScreenManager();
    return s;
}

void ScreenManager::registerView(CURRENTSCENE scene, ViewFactory factory) { factories()[scene] = factory; }

bool ScreenManager::hasView(CURRENTSCENE scene) { return factories().count(scene) != 0; }

float ScreenManager::getScreenBigScale() { return std::max(win().width / 1024, win().height / 768); }
float ScreenManager::getScreenSmallScale() { return std::min(win().width / 1024, win().height / 768); }
float ScreenManager::getScreenFullScaleX() { return win().width / 1024; }
float ScreenManager::getScreenFullScaleY() { return win().height / 768; }
float ScreenManager::getScreenBigScale680_1024() { return std::max(win().width / 680, win().height / 1024); }
float ScreenManager::getScreenSmallScale680_1024() { return std::min(win().width / 680, win().height / 1024); }
float ScreenManager::getScreenFullScaleX680_1024() { return win().width / 680; }
float ScreenManager::getScreenFullScaleY680_1024() { return win().height / 1024; }

bool ScreenManager::getScreenNodeVisible(Node* node) {
    if (!node) return true;
    for (Node* p = node->getParent(); p; p = p->getParent())
        if (!p->isVisible()) return false;
    return true;
}

void ScreenManager::changeScene(CURRENTSCENE scene, bool withCover) {
    SelectOperateManager::getInstance()->removeSelectOperate();
    _current = scene;
    ButtonLayer::getInstance()->setNextVisible(false);
    EffectLayer::getInstance()->removeAllChildren();
    SDKManager::getInstance()->hideBanner();
    if (!withCover) {
        MainLayer::getInstance()->removeAllChildren();
        loadingCallBack();
        return;
    }
    LoadingView* cover = LoadingView::create();
    if (!cover) return;
    EffectLayer::getInstance()->addChild(cover, 200);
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
    switch (_current) {
        case CURRENTSCENE_LOGO:
        case CURRENTSCENE_NONE:
            break;
        case CURRENTSCENE_HOME:
            sdk->showBanner();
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
    auto it = factories().find(_current);
    if (it == factories().end()) return;
    // A view whose initialisation fails yields null and leaves the layer empty.
    MainLayer::getInstance()->addUINode(it->second());
}
