#pragma once
// The whole game on the real engine, headless, in virtual time, with the
// installed assets: launched fresh for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "app/MainLayer.h"
#include "app/MiniGameLayer.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "engine/engine.h"
#include "engine/host/HostMethods.h"
#include "platform/SDKManager.h"
#include "state/DataManager.h"

namespace gametest {

using namespace engine;

class GameFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    // Every host method the phone host had, recording nothing but the log.
    static void installSilentHost() {
        HostMethods& h = HostMethods::getInstance();
        h.clear();
        for (const char* m : {"showBanner", "hideBanner", "showChartBoostInterstitial", "showAdmobInterstitial",
                              "showCommon", "showExit", "onCommon", "onMore", "onYinSiZhengCe", "savePrintScreen",
                              "sendEmailPrintScreen"})
            h.registerMethod(m, "()V", [] { return std::string(); });
        h.registerMethod("getBannerHeight", "()Ljava/lang/String;", [] { return std::string("90"); });
        h.registerMethod("getSDPictures", "()Ljava/lang/String;", [] { return std::string(); });
    }

    void SetUp() override {
        Director* d = Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        clock = std::make_shared<VirtualClock>();
        d->setClock(clock);
        d->setWinSize(winSize());
        FileUtils::getInstance().setAssetRoot(MENAGERIE_ASSET_DIR);
        FileUtils::getInstance().resetSearchPaths();
        AssetLog::getInstance().clear();
        for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), ButtonLayer::getInstance(),
                                              UiLayer::getInstance(), EffectLayer::getInstance(),
                                              MiniGameLayer::getInstance()}) {
            layer->removeAllChildren();
            layer->setVisible(true);
            layer->setPosition(0, 0);
        }
        DataManager::getInstance()->reset();
        SDKManager::getInstance()->reset();
        installSilentHost();
        HostMethods::getInstance().clearLog();
        if (launch()) AppDelegate().applicationDidFinishLaunching();
    }
    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
    virtual Size winSize() const { return {1024, 768}; }
    virtual bool launch() const { return true; }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->advance(kFrame);
            Director::getInstance()->tick(kFrame);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
    void tap(const Vec2& p) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(0, p);
        frames(1);
        e->touchEnded(0, p);
        frames(1);
    }
    std::vector<std::string> hostCalls() const { return HostMethods::getInstance().log(); }
    Node* mainView() const { return MainLayer::getInstance()->getUINode(); }
    std::string mainViewClass() const { return mainView() ? mainView()->getClassName() : ""; }

    std::shared_ptr<VirtualClock> clock;
};

}  // namespace gametest
