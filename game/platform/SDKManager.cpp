/*
 * Passes the game's requests to the host app by method name and keeps the game view in step with
 * the banner. Two flags decide the layout: whether the banner is wanted and whether it has loaded.
 * Whichever of showBanner and the host's loaded signal comes second triggers changeBanner, which
 * lifts the main layer. The signal is moved to the main thread before it touches any state.
 */
#include "platform/SDKManager.h"

#include <cctype>

#include "app/MainLayer.h"
#include "engine/host/HostMethods.h"

SDKManager* SDKManager::getInstance() {
    static SDKManager* s = new SDKManager();
    return s;
}

std::optional<std::string> SDKManager::callHost(const char* method, const char* signature) {
    return HostMethods::getInstance().call(method, signature);
}

// "50dp" gives 50 and "-5" gives 0. Stopping once the value passes 100000 keeps it at 1000009 or
// less, so the cast to int cannot overflow.
int SDKManager::parseHeight(const std::string& text) {
    long long v = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) break;
        v = v * 10 + (c - '0');
        if (v > 100000) break;  // no banner is that tall
    }
    return static_cast<int>(v);
}

void SDKManager::showBanner() {
    if (getBannerSuccess()) changeBanner();
    setBannerVisible(true);
    callHost("showBanner", "()V");
}

void SDKManager::hideBanner() {
    if (Scene* scene = Director::getInstance()->getRunningScene())
        if (Node* strip = scene->getChildByName("banner_bg")) strip->setVisible(false);
    // Undoes the lift from changeBanner. The loaded flag stays set, so the next showBanner can
    // lift the view at once.
    MainLayer::getInstance()->setPositionY(0);
    setBannerVisible(false);
    callHost("hideBanner", "()V");
}

void SDKManager::changeBanner() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    MainLayer* main = MainLayer::getInstance();
    if (auto height = callHost("getBannerHeight", "()Ljava/lang/String;"))
        main->setPositionY(static_cast<float>(parseHeight(*height)));
    if (Node* strip = scene->getChildByName("banner_bg")) {
        strip->setVisible(true);
        float h = strip->getContentSize().height;
        // Stretches the strip to the height of the lift: a lift of 90 over a strip 45 high gives
        // 2. A strip without height is left alone to avoid dividing by zero.
        if (h > 0) strip->setScaleY(main->getPositionY() / h);
    }
}

void SDKManager::onBannerSuccess() {
    // Only the first signal counts; repeats leave the layout as it is.
    if (getBannerSuccess()) return;
    setBannerSuccess(true);
    if (getBannerVisible()) changeBanner();
}

void SDKManager::showCBInterstial() { callHost("showChartBoostInterstitial", "()V"); }
void SDKManager::showAmobInterstial() { callHost("showAdmobInterstitial", "()V"); }
void SDKManager::showExit() { callHost("showExit", "()V"); }
void SDKManager::showCommon() { callHost("showCommon", "()V"); }
void SDKManager::onCommon() { callHost("onCommon", "()V"); }
void SDKManager::onMore() { callHost("onMore", "()V"); }
void SDKManager::onYinSiZhengCe() { callHost("onYinSiZhengCe", "()V"); }

void ADBannerManager::onBannerSuccess() {
    // The host raises this on its own thread; the game is touched on the main one.
    Director::getInstance()->runOnMainThread([] { SDKManager::getInstance()->onBannerSuccess(); });
}
