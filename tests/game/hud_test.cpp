/*
 * Drives the button layer that lies over the scenes and checks its visibility, its folding fan,
 * the music switch and its slide during a tool drag. Scenes are switched through go(), which waits
 * for the fan to settle, and buttons are tapped at their world positions. A counting view takes
 * the place of one hall, so a test can tell whether a tap went through to the scene. Button
 * positions inside the fan are local to their menu, while the more-games view is placed in the
 * layer itself and is measured from the layer's home position.
 */
#include "GameFixture.h"
#include "OtherWindows.h"
#include "engine/platform/NodePath.h"
#include "halls/SceneViews.h"
#include "app/ButtonLayer.h"
#include "views/BaseView.h"
#include "platform/SDKManager.h"

using namespace gametest;

namespace {

// Claims each touch it is offered and counts it, so taps stays 0 as long as the button layer keeps
// touches to itself.
class ProbeHall : public BaseView {
public:
    static ProbeHall* create() { return createAutoreleased<ProbeHall>(); }
    const char* getClassName() const override { return "ProbeHall"; }
    int taps = 0;
    bool onTouchBegan(Touch*, Event*) override { return ++taps, true; }
};

class Hud : public GameFixture {
protected:
    // A member is built before SetUp runs, so the replacement is registered by the time the game
    // is launched.
    SceneViews::StandIn probe{CURRENTSCENE_ZHANSHI, [] { return static_cast<Node*>(ProbeHall::create()); }};
    void SetUp() override {
        GameFixture::SetUp();
        seconds(3.5);
    }
    ButtonLayer* hud() { return ButtonLayer::getInstance(); }
    MenuItemImage* item(const char* name) { return hud()->getItem(name); }
    // A node's position is in its parent's space, so the parent does the conversion. The node must
    // have a parent.
    Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    void go(CURRENTSCENE s) {
        ScreenManager::getInstance()->changeScene(s, false);
        frames(30);  // the fan's closing moves are over
    }
};

TEST_F(Hud, EveryButtonHasItsPicture) {
    for (const char* name : {"set_on", "set_off", "home", "music_on", "music_off", "next", "save", "common", "map"}) {
        ASSERT_NE(item(name), nullptr) << name;
        auto* picture = dynamic_cast<Sprite*>(item(name)->getNormalImage());
        ASSERT_NE(picture, nullptr) << name;
        EXPECT_NE(picture->getTexture(), nullptr) << name;
        EXPECT_GT(item(name)->getContentSize().width, 0) << name;
    }
}

// The rows run in one game, each from the state the last one left: next and map are hidden on the
// map and must come back in the row after it. On the home and hello scenes the two are marked
// visible although the layer is not, because isVisible gives a node's own flag and ignores its
// parents.
TEST_F(Hud, ShowsOnlyWhereItBelongs) {
    struct Row {
        CURRENTSCENE scene;
        bool layer, next, map;
    };
    for (Row r : {Row{CURRENTSCENE_HOME, false, true, true},
                  Row{CURRENTSCENE_DUIBAI, false, true, true}, Row{CURRENTSCENE_MAP, true, false, false},
                  Row{CURRENTSCENE_ZHANSHI, true, true, true}, Row{CURRENTSCENE_BEIJI, true, true, true}}) {
        go(r.scene);
        EXPECT_EQ(hud()->isVisible(), r.layer) << r.scene;
        EXPECT_EQ(item("next")->isVisible(), r.next) << r.scene;
        EXPECT_EQ(item("map")->isVisible(), r.map) << r.scene;
        EXPECT_FALSE(hud()->isFanOpen()) << r.scene;
    }
    // No frames are run here, so the layer has to hide within the scene change itself.
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_LOGO, false);
    EXPECT_FALSE(hud()->isVisible());
}

TEST_F(Hud, NextButtonPulsesBetweenItsScales) {
    go(CURRENTSCENE_ZHANSHI);
    // The start values lie outside the pulse, so the first frame replaces both. The 180 frames are
    // 3 s and must include both ends of the pulse.
    float lo = 10, hi = 0;
    for (int f = 0; f < 180; ++f) {
        frames(1);
        lo = std::min(lo, item("next")->getScaleX());
        hi = std::max(hi, item("next")->getScaleX());
    }
    EXPECT_NEAR(lo, 0.8f, 0.01f);
    EXPECT_NEAR(hi, 1.2f, 0.01f);
}

TEST_F(Hud, OpenFanClosesOnATapOnTheSceneAndTheSceneHearsNothing) {
    go(CURRENTSCENE_ZHANSHI);
    auto* hall = dynamic_cast<ProbeHall*>(mainView());
    ASSERT_NE(hall, nullptr);
    tap(worldOf(item("set_on")));
    seconds(0.5);
    EXPECT_TRUE(hud()->isFanOpen());
    EXPECT_TRUE(item("home")->isVisible());
    EXPECT_TRUE(item("save")->isVisible());
    tap({600, 300});
    seconds(0.5);
    EXPECT_FALSE(hud()->isFanOpen());
    EXPECT_FALSE(item("home")->isVisible());
    // Covers two taps, the one that opened the fan and the one that closed it.
    EXPECT_EQ(hall->taps, 0);
    tap({600, 300});
    EXPECT_EQ(hall->taps, 1) << "with the fan closed the scene hears taps";
}

TEST_F(Hud, FanPutsEachButtonInItsPlace) {
    go(CURRENTSCENE_ZHANSHI);
    tap(worldOf(item("set_on")));
    seconds(0.5);
    // One step of the fan is the button's size plus a gap of 10. A picture 90 high would give d =
    // 100, with save 200 below the settings button, common 300 and map 400, and the more-games
    // view at 500. Home goes sideways by dx instead.
    const float d = (item("set_on")->getContentSize().height + 10);
    const float dx = (item("set_on")->getContentSize().width + 10);
    EXPECT_EQ(item("home")->getPosition(), Vec2(dx, 0));
    EXPECT_EQ(item("save")->getPosition(), Vec2(0, -2 * d));
    EXPECT_EQ(item("common")->getPosition(), Vec2(0, -3 * d));
    EXPECT_EQ(item("map")->getPosition(), Vec2(0, -4 * d));
    EXPECT_EQ(hud()->getMoreGamesView()->getPosition(), hud()->getHomePosition() - Vec2(0, 5 * d));
    tap(worldOf(item("set_off")));
    seconds(0.5);
    // Folded, map moves up to the first step and the more-games view to the second.
    EXPECT_EQ(item("map")->getPosition(), Vec2(0, -d));
    EXPECT_EQ(hud()->getMoreGamesView()->getPosition(), hud()->getHomePosition() - Vec2(0, 2 * d));
}

// With the parents' links off the fan has no "common" button and no gap
// where it was; the coin games' button moves up into the more-games place.
TEST_F(Hud, FanWithLinksOffLeavesOutCommonAndClosesTheGap) {
    SDKManager::getInstance()->setLinksAllowed(false);
    Node* more = hud()->getMoreGamesView();
    // Removing the view drops its parent's reference, which may be the last. The extra one keeps
    // it alive until addChild has taken a new one, and is then given back.
    more->retain();
    more->removeFromParent();  // entered again, as at a start with links off
    hud()->addChild(more);
    more->release();
    ASSERT_FALSE(more->isVisible());
    go(CURRENTSCENE_ZHANSHI);
    tap(worldOf(item("set_on")));
    seconds(0.5);
    const float d = (item("set_on")->getContentSize().height + 10);
    EXPECT_FALSE(item("common")->isVisible());
    EXPECT_EQ(item("save")->getPosition(), Vec2(0, -2 * d));
    // One step higher than with links on, where map sits at 4 steps; the coin button follows at 4
    // instead of 5. Folded it lies at 2, where the more-games view would be.
    EXPECT_EQ(item("map")->getPosition(), Vec2(0, -3 * d));
    Node* coins = hud()->getMiniGameView();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getPosition(), hud()->getMainMenu()->getPosition() - Vec2(0, 4 * d));
    tap(worldOf(item("set_off")));
    seconds(0.5);
    EXPECT_EQ(coins->getPosition(), hud()->getMainMenu()->getPosition() - Vec2(0, 2 * d));
    EXPECT_FALSE(item("common")->isVisible());
}

TEST_F(Hud, MusicSwitchSwapsTheButtonsAndIsSaved) {
    go(CURRENTSCENE_ZHANSHI);
    tap(worldOf(item("set_on")));
    seconds(0.5);
    ASSERT_TRUE(item("music_on")->isVisible());
    tap(worldOf(item("music_on")));
    EXPECT_FALSE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_FALSE(item("music_on")->isVisible());
    EXPECT_TRUE(item("music_off")->isVisible());
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 0.0f);
    // The default handed in is the opposite of what is expected, here and after switching on
    // again, so a value that was not stored fails the check.
    EXPECT_FALSE(KeyValueStore::getInstance().getBoolForKey("sound_flag", true));
    tap(worldOf(item("music_off")));
    EXPECT_TRUE(SoundManager::getInstance()->getSoundFlag());
    EXPECT_TRUE(item("music_on")->isVisible());
    EXPECT_TRUE(KeyValueStore::getInstance().getBoolForKey("sound_flag", false));
}

TEST_F(Hud, HomeMapNextAndCommonReachTheirPlaces) {
    go(CURRENTSCENE_ZHANSHI);
    tap(worldOf(item("next")));
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_MAP);
    seconds(3.0);
    go(CURRENTSCENE_ZHANSHI);
    tap(worldOf(item("set_on")));
    seconds(0.5);
    HostMethods::getInstance().clearLog();
    tap(worldOf(item("common")));
    // The fan's button makes a different host call from the one on the home screen, which sends
    // onCommon. The fan stays open afterwards, so home can be tapped straight away.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showCommon ()V"}));
    tap(worldOf(item("home")));
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_HOME);
}

TEST_F(Hud, ToolDragSlidesTheHudOffTheSidesAndBack) {
    go(CURRENTSCENE_ZHANSHI);
    hud()->onDropStartAction();
    seconds(0.3);
    // The two menus leave by opposite sides, 200 points each. The next menu rests at the origin,
    // so its target is the plain offset.
    EXPECT_EQ(hud()->getMainMenu()->getPosition(), hud()->getHomePosition() - Vec2(200, 0));
    EXPECT_EQ(hud()->getNextMenu()->getPosition(), Vec2(200, 0));
    EXPECT_EQ(hud()->getMoreGamesView()->getPositionX(), hud()->getHomePosition().x - 200);
    hud()->onDropEndAction();
    seconds(0.3);
    EXPECT_EQ(hud()->getMainMenu()->getPosition(), hud()->getHomePosition());
    EXPECT_EQ(hud()->getNextMenu()->getPosition(), Vec2(0, 0));
}

TEST_F(Hud, NextButtonShowsOnceWithASparkle) {
    go(CURRENTSCENE_ZHANSHI);
    // Hidden first, so that the first call below is a real change and the second one is not;
    // exactly one sound may result.
    hud()->setNextVisible(false);
    audio->clearLog();
    hud()->setNextVisible(true);
    hud()->setNextVisible(true);
    EXPECT_TRUE(item("next")->isVisible());
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"lingling.mp3"}));
}

// The HUD is built once a run; a window of another size than the run's
// first must still find the settings in its top-left corner and the next
// button in its top-right, the two fully inside.
class HudOnWindow : public OnWindow<Hud> {};

TEST_P(HudOnWindow, CornerButtonsSitInTheCornersOfThisWindow) {
    go(CURRENTSCENE_ZHANSHI);
    const Size win = winSize();
    for (const char* name : {"set_on", "next"}) {
        MenuItemImage* b = item(name);
        ASSERT_NE(b, nullptr) << name;
        const Rect box = NodePath::worldBoundingBox(b);
        const bool left = std::string(name) == "set_on";
        EXPECT_GE(box.getMinX(), 0) << name;
        EXPECT_LE(box.getMaxX(), win.width) << name;
        EXPECT_LE(box.getMaxY(), win.height) << name;
        // y grows upwards, so the top is the large end. In a 1024x768 window the bottom edge must
        // lie above 537.6, the settings button must end left of 307.2 and the next button must
        // start right of 716.8.
        EXPECT_GT(box.getMinY(), win.height * 0.7f) << name << " is at the top";
        if (left) EXPECT_LT(box.getMaxX(), win.width * 0.3f) << name << " is on the left";
        else EXPECT_GT(box.getMinX(), win.width * 0.7f) << name << " is on the right";
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudOnWindow, ::testing::ValuesIn(kWindows), windowName);

}  // namespace
