/*
 * Runs the game's flow between scenes frame by frame: launch, the loading cover, the view swap
 * behind it, and the host calls for banners and interstitials that go with a change. SceneFlow
 * first lets the launch run through to home and empties the host log, so a test sees just what its
 * own steps cause. Timings are counted in frames of 1/60 second. The remaining tests need no
 * launch and check the scale helpers for several window sizes and the visibility walk up a node's
 * parents.
 */
#include <algorithm>
#include <thread>

#include "GameFixture.h"
#include "halls/SceneViews.h"
#include "app/LoadingView.h"
#include "views/BaseView.h"

using namespace gametest;

namespace {

// A stand-in view for scenes whose own views are not part of this test.
class ProbeView : public BaseView {
public:
    static ProbeView* create() { return createAutoreleased<ProbeView>(); }
    const char* getClassName() const override { return "ProbeView"; }
};

std::size_t count(const std::vector<std::string>& log, const std::string& call) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), call));
}

LoadingView* cover() {
    for (Node* c : EffectLayer::getInstance()->getChildren())
        if (auto* l = dynamic_cast<LoadingView*>(c)) return l;
    return nullptr;
}

class SceneFlow : public GameFixture {
protected:
    // Registered for as long as the fixture lives, so changing to this scene builds a ProbeView.
    // The cast gives the lambda the return type Node*.
    SceneViews::StandIn probe{CURRENTSCENE_ZHANSHI, [] { return static_cast<Node*>(ProbeView::create()); }};
    void SetUp() override {
        GameFixture::SetUp();
        seconds(0.5);  // the logo hands over to the home screen
        seconds(3.0);  // and its cover is gone
        // Forgets the calls of the launch and the first home visit, though the visit itself still
        // counts for the interstitial test.
        HostMethods::getInstance().clearLog();
    }
};

TEST_F(SceneFlow, LaunchShowsTheLogoThenAsksForHomeBehindTheCover) {
    // SetUp has already launched the game once. Its scene, layer children and logs are cleared
    // away here so that the second launch can be checked from nothing.
    Director::getInstance()->reset();
    MainLayer::getInstance()->removeAllChildren();
    EffectLayer::getInstance()->removeAllChildren();
    HostMethods::getInstance().clearLog();
    AssetLog::getInstance().clear();
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(mainViewClass(), "LogoView");
    EXPECT_EQ(Director::getInstance()->getAnimationInterval(), 1.0 / 60);
    Scene* scene = Director::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    std::vector<std::string> order;
    for (Node* c : scene->getChildren()) order.push_back(c->getName().empty() ? c->getClassName() : c->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"MainLayer", "ButtonLayer", "UiLayer", "EffectLayer", "MiniGameLayer",
                                               "banner_bg"}));
    Node* strip = scene->getChildByName("banner_bg");
    EXPECT_FALSE(strip->isVisible());
    EXPECT_FLOAT_EQ(strip->getScaleX() * strip->getContentSize().width, 1024);
    // 29 frames are just short of 0.5 s; the thirtieth reaches it and brings the cover.
    frames(29);
    EXPECT_EQ(cover(), nullptr);
    frames(1);
    ASSERT_NE(cover(), nullptr);
    EXPECT_EQ(cover()->getLocalZOrder(), 200);
    EXPECT_EQ(ScreenManager::getInstance()->getCurrentScene(), CURRENTSCENE_HOME);
    // One hide comes from the logo and one from asking for home. Home's showBanner is not here
    // yet, as its view is still to come behind the cover.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideBanner ()V", "hideBanner ()V"}));
    // gtest builds the message just when the check fails, so front() is not called on an empty
    // list.
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u) << AssetLog::getInstance().failures().front();
}

TEST_F(SceneFlow, CoverTimingAddsTheViewAt1_3sUncoversAt1_5sAndIsGoneAt3s) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, true);
    ASSERT_NE(cover(), nullptr);
    // 77 frames are 1.283 s, one short of the 78 that make 1.3 s. Counted on from there, 12 more
    // make 90 or 1.5 s, and 89 more make 179, the last frame with the cover.
    frames(77);
    EXPECT_EQ(mainView(), nullptr) << "old view cleared at 0.3 s, new one not yet built";
    frames(1);  // 1.3 s
    EXPECT_EQ(mainViewClass(), "ProbeView");
    std::size_t before = cover()->getNumberOfRunningActions();
    frames(12);  // 1.5 s: the tiles start to go
    EXPECT_GT(cover()->getNumberOfRunningActions(), before);
    frames(89);
    EXPECT_NE(cover(), nullptr);
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("loader/loading.png"), nullptr);
    frames(1);  // 3.0 s
    // Objects given to the autorelease pool live until it is drained, so the cover's picture could
    // still be held without this.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(cover(), nullptr);
    // Its whole-screen picture is not held until the next change of scene.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey("loader/loading.png"), nullptr);
}

TEST_F(SceneFlow, WithoutTheCoverTheViewComesAtOnce) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, false);
    EXPECT_EQ(mainViewClass(), "ProbeView");
    EXPECT_EQ(cover(), nullptr);
}

TEST_F(SceneFlow, CoverSwallowsTouchesMeantForTheViews) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, true);
    frames(90);  // the new probe is in, the cover still over it
    ASSERT_EQ(mainViewClass(), "ProbeView");
    int taps = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++taps, true; };
    // Bound to the view now in the layer, so it has to be added after the swap at 1.3 s.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, mainView());
    tap({500, 400});
    EXPECT_EQ(taps, 0);
    seconds(2.0);
    tap({500, 400});
    EXPECT_EQ(taps, 1) << "once the cover is gone the view hears taps again";
}

TEST_F(SceneFlow, InterstitialOnlyFromTheSecondHomeVisitOfARun) {
    // The launch already visited home once.
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_HOME, false);
    EXPECT_EQ(count(hostCalls(), "showChartBoostInterstitial ()V"), 1u);
    // Resetting DataManager also forgets the visits to home, so the next one counts as the first
    // and brings the banner alone.
    DataManager::getInstance()->reset();  // a new run
    HostMethods::getInstance().clearLog();
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_HOME, false);
    EXPECT_EQ(count(hostCalls(), "showChartBoostInterstitial ()V"), 0u);
    EXPECT_EQ(count(hostCalls(), "showBanner ()V"), 1u);
}

TEST_F(SceneFlow, BannerAndInterstitialPerScene) {
    struct Row {
        CURRENTSCENE scene;
        std::vector<std::string> calls;
    };
    const std::string hide = "hideBanner ()V", show = "showBanner ()V", cb = "showChartBoostInterstitial ()V",
                      admob = "showAdmobInterstitial ()V";
    // Compared as whole lists, so order counts too: hide comes first, then show, then the
    // interstitial if the scene has one. 42 is no scene the manager knows, and leaves the banner
    // hidden. Home is not in the table, as its calls depend on earlier visits.
    const Row rows[] = {
        {CURRENTSCENE_LOGO, {hide}},           {CURRENTSCENE_MAP, {hide, show}},
        {CURRENTSCENE_DUIBAI, {hide, show}},   {CURRENTSCENE_CAOSHI, {hide, show, admob}},
        {CURRENTSCENE_FEIQIN, {hide, show, cb}}, {CURRENTSCENE_MENGSHOU, {hide, show, admob}},
        {CURRENTSCENE_ZHENXI, {hide, show, cb}}, {CURRENTSCENE_BEIJI, {hide, show, admob}},
        {CURRENTSCENE_ZHANSHI, {hide, show}},  {static_cast<CURRENTSCENE>(42), {hide}},
    };
    for (const Row& r : rows) {
        HostMethods::getInstance().clearLog();
        ScreenManager::getInstance()->changeScene(r.scene, false);
        EXPECT_EQ(hostCalls(), r.calls) << "scene " << r.scene;
    }
}

TEST_F(SceneFlow, UnknownSceneOrFailedViewLeavesTheLayerEmptyAndTheCoverStillClears) {
    // Takes the map's place while it is in scope, and yields null as a view that could not be
    // built would.
    SceneViews::StandIn failing{CURRENTSCENE_MAP, [] { return static_cast<Node*>(nullptr); }};
    for (CURRENTSCENE s : {static_cast<CURRENTSCENE>(42), CURRENTSCENE_MAP}) {
        ScreenManager::getInstance()->changeScene(s, true);
        seconds(3.0);
        AutoreleasePool::getInstance().drain();
        EXPECT_EQ(MainLayer::getInstance()->getChildrenCount(), 0u);
        EXPECT_EQ(cover(), nullptr);
    }
}

TEST_F(SceneFlow, BackKeyAsksForCommonFirstAndExitAfter) {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    // Only the release of the back key counts. Three releases give one showCommon and two
    // showExit; the space key and the press add nothing.
    e->keyReleased(KeyCode::KEY_BACK);
    e->keyReleased(KeyCode::KEY_SPACE);
    e->keyReleased(KeyCode::KEY_BACK);
    e->keyPressed(KeyCode::KEY_BACK);
    e->keyReleased(KeyCode::KEY_BACK);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"showCommon ()V", "showExit ()V", "showExit ()V"}));
}

TEST_F(SceneFlow, DragGhostOnTheEffectLayerSwallowsOtherTouches) {
    ScreenManager::getInstance()->changeScene(CURRENTSCENE_ZHANSHI, false);
    int taps = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++taps, true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, mainView());
    tap({10, 10});
    EXPECT_EQ(taps, 1);
    // The name is what matters: a plain node called "drop_view" with no listener of its own is
    // enough to block the tap, and removing it opens the way again.
    EffectLayer::getInstance()->addChild(Node::create(), 0, "drop_view");
    tap({10, 10});
    EXPECT_EQ(taps, 1);
    EffectLayer::getInstance()->removeChildByName("drop_view");
    tap({10, 10});
    EXPECT_EQ(taps, 2);
}

TEST_F(SceneFlow, MiniGameHidesTheOtherLayersAndTheBanner) {
    Node* game = Node::create();
    MiniGameLayer::getInstance()->addMiniGame(game);
    EXPECT_FALSE(MainLayer::getInstance()->isVisible());
    EXPECT_FALSE(ButtonLayer::getInstance()->isVisible());
    EXPECT_FALSE(UiLayer::getInstance()->isVisible());
    EXPECT_FALSE(EffectLayer::getInstance()->isVisible());
    EXPECT_EQ(game->getParent(), MiniGameLayer::getInstance());
    MiniGameLayer::getInstance()->removeMiniGame(game);
    EXPECT_TRUE(MainLayer::getInstance()->isVisible());
    EXPECT_TRUE(EffectLayer::getInstance()->isVisible());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"hideBanner ()V", "showBanner ()V"}));
}

// Expected results for one window size. big and small are the larger and smaller of w/1024 and
// h/768; the 680 pair does the same with w/680 and h/1024.
struct ScaleRow {
    float w, h, big, small, fullX, fullY, big680, small680;
};
class ScaleHelpers : public ::testing::TestWithParam<ScaleRow> {};

TEST_P(ScaleHelpers, FromTheWindowSize) {
    const ScaleRow r = GetParam();
    Director::getInstance()->setWinSize({r.w, r.h});
    ScreenManager* s = ScreenManager::getInstance();
    EXPECT_FLOAT_EQ(s->getScreenBigScale(), r.big);
    EXPECT_FLOAT_EQ(s->getScreenSmallScale(), r.small);
    EXPECT_FLOAT_EQ(s->getScreenFullScaleX(), r.fullX);
    EXPECT_FLOAT_EQ(s->getScreenFullScaleY(), r.fullY);
    EXPECT_FLOAT_EQ(s->getScreenBigScale680_1024(), r.big680);
    EXPECT_FLOAT_EQ(s->getScreenSmallScale680_1024(), r.small680);
    EXPECT_FLOAT_EQ(s->getScreenFullScaleX680_1024(), r.w / 680);
    EXPECT_FLOAT_EQ(s->getScreenFullScaleY680_1024(), r.h / 1024);
    // The Director is shared and this suite has no GameFixture around it, so the design size is
    // put back for later tests.
    Director::getInstance()->setWinSize({1024, 768});
}

// For 1280 by 720, 1280/1024 is 1.25 and 720/768 is 0.9375. The upright 720 by 1280 turns the
// choice round, as there the height gives the larger factor.
INSTANTIATE_TEST_SUITE_P(Windows, ScaleHelpers,
                         ::testing::Values(ScaleRow{2048, 1536, 2, 2, 2, 2, 2048 / 680.f, 1.5f},
                                           ScaleRow{1280, 720, 1.25f, 0.9375f, 1.25f, 0.9375f, 1280 / 680.f,
                                                    720 / 1024.f},
                                           ScaleRow{720, 1280, 1280 / 768.f, 720 / 1024.f, 720 / 1024.f,
                                                    1280 / 768.f, 1.25f, 720 / 680.f}));

TEST(ScreenNodeVisible, OnlyAncestorsCount) {
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    EXPECT_TRUE(ScreenManager::getScreenNodeVisible(leaf));
    leaf->setVisible(false);
    EXPECT_TRUE(ScreenManager::getScreenNodeVisible(leaf)) << "its own flag is not read";
    leaf->setVisible(true);
    root->setVisible(false);
    EXPECT_FALSE(ScreenManager::getScreenNodeVisible(leaf));
    EXPECT_TRUE(ScreenManager::getScreenNodeVisible(root)) << "no parent";
    EXPECT_TRUE(ScreenManager::getScreenNodeVisible(nullptr));
    AutoreleasePool::getInstance().drain();
}

}  // namespace
