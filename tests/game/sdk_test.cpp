/*
 * Drives SDKManager's banner flags by hand and checks where they show: the main layer's offset,
 * the "banner_bg" strip in the running scene, and the log of calls made to the host. Room is
 * reserved once two things hold, that the banner is wanted and that one has loaded, and the tests
 * bring them about in either order. Others cover a report from another thread, missing host
 * methods and the time before a scene runs.
 */
#include <thread>

#include "GameFixture.h"

using namespace gametest;

namespace {

class Banner : public GameFixture {
protected:
    Node* strip() { return Director::getInstance()->getRunningScene()->getChildByName("banner_bg"); }
    SDKManager* sdk() { return SDKManager::getInstance(); }
};

TEST_F(Banner, BeforeAnyBannerLoadsShowAndHideOnlyToggle) {
    sdk()->showBanner();
    EXPECT_TRUE(sdk()->getBannerVisible());
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
    EXPECT_FALSE(strip()->isVisible());
    sdk()->hideBanner();
    EXPECT_FALSE(sdk()->getBannerVisible());
}

TEST_F(Banner, FirstLoadWhileWantedReservesRoomAtOnce) {
    sdk()->showBanner();
    // Drops what showBanner logged, so the list below holds just the calls made by the report
    // itself.
    HostMethods::getInstance().clearLog();
    sdk()->onBannerSuccess();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 90);
    EXPECT_TRUE(strip()->isVisible());
    // Scale times own height is the height on screen, which must equal the 90 the layer moved up.
    EXPECT_FLOAT_EQ(strip()->getScaleY() * strip()->getContentSize().height, 90);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"getBannerHeight ()Ljava/lang/String;"}));
    sdk()->hideBanner();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
    EXPECT_FALSE(strip()->isVisible());
    sdk()->showBanner();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 90);
}

TEST_F(Banner, LoadWhileNotWantedWaitsForTheNextShowAndASecondReportChangesNothing) {
    sdk()->hideBanner();  // a mini-game is running
    sdk()->onBannerSuccess();
    EXPECT_TRUE(sdk()->getBannerSuccess());
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
    // With the log empty, a second report that asked for the height again would show.
    HostMethods::getInstance().clearLog();
    sdk()->onBannerSuccess();
    EXPECT_TRUE(hostCalls().empty());
    sdk()->showBanner();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 90);
}

TEST_F(Banner, ReportFromAHostThreadIsHandledOnTheMainThreadNextFrame) {
    sdk()->showBanner();
    std::thread host([] { ADBannerManager::onBannerSuccess(); });
    host.join();
    // After join the report has surely been made, so a flag still false means the work is waiting
    // for a frame.
    EXPECT_FALSE(sdk()->getBannerSuccess());
    frames(1);
    EXPECT_TRUE(sdk()->getBannerSuccess());
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 90);
}

TEST_F(Banner, HeightTextIsReadForItsLeadingDigits) {
    struct Row {
        const char* text;
        int height;
    };
    for (Row r : {Row{"50", 50}, Row{"72px", 72}, Row{"", 0}, Row{"tall", 0}, Row{"007", 7}})
        EXPECT_EQ(SDKManager::parseHeight(r.text), r.height) << r.text;
}

TEST_F(Banner, MissingHostMethodIsSkipped) {
    HostMethods::getInstance().removeMethod("getBannerHeight", "()Ljava/lang/String;");
    HostMethods::getInstance().removeMethod("showExit", "()V");
    sdk()->showBanner();
    // 12 is neither 0 nor the usual 90, so a layer still there was left alone; the strip is then
    // stretched to that same 12.
    MainLayer::getInstance()->setPositionY(12);
    sdk()->onBannerSuccess();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 12) << "keeps its place";
    EXPECT_TRUE(strip()->isVisible());
    EXPECT_FLOAT_EQ(strip()->getScaleY() * strip()->getContentSize().height, 12);
    // With this flag set the back key goes straight to showExit, and the call to the removed
    // method is still logged, marked as missing.
    DataManager::getInstance()->setIsCommon(true);
    Director::getInstance()->getEventDispatcher()->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(hostCalls().back(), "showExit ()V (missing)");
}

class BannerBeforeAnyScene : public GameFixture {
protected:
    bool launch() const override { return false; }
};

TEST_F(BannerBeforeAnyScene, HideStillResetsTheLayerAndCallsTheHost) {
    MainLayer::getInstance()->setPositionY(40);
    SDKManager::getInstance()->hideBanner();
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
    EXPECT_FALSE(SDKManager::getInstance()->getBannerVisible());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideBanner ()V"}));
    SDKManager::getInstance()->changeBanner();  // nothing without a running scene
    EXPECT_EQ(MainLayer::getInstance()->getPositionY(), 0);
}

}  // namespace
