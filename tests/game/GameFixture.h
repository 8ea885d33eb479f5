#pragma once
// The whole game on the real engine, headless, in virtual time, with the
// installed assets: launched fresh for every test.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/DuiBaiView.h"
#include "app/HomeView.h"
#include "app/MapView.h"
#include "app/ButtonLayer.h"
#include "app/EffectLayer.h"
#include "app/MainLayer.h"
#include "app/MiniGameLayer.h"
#include "app/ScreenManager.h"
#include "app/UiLayer.h"
#include "halls/SceneViews.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/engine.h"
#include "engine/host/HostMethods.h"
#include "engine/render/SdlRenderer.h"
#include "fx/SoundManager.h"
#include "paint/DrawManager.h"
#include "state/CoinManager.h"
#include "state/MapManager.h"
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

    // One off-screen window for the whole run (closing the last GL window
    // unloads Mesa, whose allocations would then read as leaks).
    static SDL_Window* sharedWindow() {
        static SDL_Window* w = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
            SdlRenderer::prepareWindowPixels();
            return SDL_CreateWindow("game test", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
        }();
        return w;
    }

    void SetUp() override {
        Director* d = Director::getInstance();
        if (SDL_Window* w = sharedWindow()) {
            const Size win = winSize();
            SDL_SetWindowSize(w, static_cast<int>(win.width), static_cast<int>(win.height));
            renderer = SdlRenderer::create(w, static_cast<int>(win.width), static_cast<int>(win.height));
            d->setRenderer(renderer.get());
        }
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        clock = std::make_shared<VirtualClock>();
        d->setClock(clock);
        d->setWinSize(winSize());
        FileUtils::getInstance().setAssetRoot(MENAGERIE_ASSET_DIR);
        FileUtils::getInstance().resetSearchPaths();
        for (const char* sp : {"common", "sound", "particle"}) FileUtils::getInstance().addSearchPath(sp);
        // The HUD builds its buttons once for the run; the other layers start empty.
        for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), UiLayer::getInstance(),
                                              EffectLayer::getInstance(), MiniGameLayer::getInstance()})
            layer->removeAllChildren();
        for (Node* layer : std::vector<Node*>{MainLayer::getInstance(), ButtonLayer::getInstance(),
                                              UiLayer::getInstance(), EffectLayer::getInstance(),
                                              MiniGameLayer::getInstance()}) {
            layer->setVisible(true);
            layer->setPosition(0, 0);
        }
        // The HUD lives for the process, laid out for the frame of the first
        // test: one of another size would find its buttons in mid-screen. A
        // fan a test left open would swallow the next test's first tap.
        if (ButtonLayer::getInstance()->getContentSize() != winSize()) ButtonLayer::getInstance()->rebuild();
        ButtonLayer::getInstance()->closeFanNow();
        // The layers are built once a process; what they load is checked by
        // their own tests, so every test starts with a clean asset log.
        AssetLog::getInstance().clear();
        // Every test draws its own random numbers, the same ones each run and
        // in any order; MENAGERIE_TEST_SEED tries others.
        seed = std::hash<std::string>{}(testName());
        if (const char* s = std::getenv("MENAGERIE_TEST_SEED")) seed ^= std::strtoul(s, nullptr, 10);
        srand48(static_cast<long>(seed));
        RecordProperty("seed", std::to_string(seed));
        DataManager::getInstance()->reset();
        SDKManager::getInstance()->reset();
        SoundManager::getInstance()->reset();
        DrawManager::getInstance()->reset();
        CoinManager::getInstance()->setCoinNum(0);
        MapManager::getInstance()->reset();
        auto recorder = std::make_unique<RecordingAudio>();
        audio = recorder.get();
        AudioEngine::setInstance(std::move(recorder));
        storeDir = std::filesystem::temp_directory_path() /
                   ("menagerie-game-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(storeDir);
        KeyValueStore::getInstance().setDirectory(storeDir);
        installSilentHost();
        HostMethods::getInstance().clearLog();
        if (launch()) {
            FileUtils::getInstance().resetSearchPaths();  // the game adds its own
            AppDelegate().applicationDidFinishLaunching();
        }
    }
    void TearDown() override {
        SceneViews::clearStandIns();  // a test's stand-in views end with it
        std::filesystem::remove_all(storeDir);
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(nullptr);
        AutoreleasePool::getInstance().drain();
        renderer.reset();
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }
    static std::string testName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string(info->test_suite_name()) + "." + info->name();
    }
    virtual Size winSize() const { return {1024, 768}; }
    virtual bool launch() const { return true; }

    // A running scene holding only the given layers, for tests that do not
    // launch the whole game.
    void stage(std::initializer_list<Node*> layers) {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        for (Node* l : layers) scene->addChild(l);
    }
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
    // The centre of a node's box on screen.
    static Vec2 centreOf(Node* n) {
        Rect r = n->getNodeToWorldTransform().apply(Rect(0, 0, n->getContentSize().width, n->getContentSize().height));
        return {r.getMidX(), r.getMidY()};
    }
    // A finger straight from one place to another, for when the way does
    // not matter.
    void press(const Vec2& from, const Vec2& to, int finger = 0) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(finger, from);
        frames(1);
        e->touchMoved(finger, to);
        frames(1);
        e->touchEnded(finger, to);
        frames(1);
    }
    // A finger going down, moving in even steps to `to`, and lifting there.
    void drag(Vec2 from, Vec2 to, int steps = 6) {
        EventDispatcher* e = Director::getInstance()->getEventDispatcher();
        e->touchBegan(0, from);
        frames(1);
        for (int i = 1; i <= steps; ++i) {
            e->touchMoved(0, from + (to - from) * (static_cast<float>(i) / steps));
            frames(1);
        }
        e->touchEnded(0, to);
        frames(1);
    }
    // The main view once it is of the given class, within a time limit.
    template <class V>
    V* waitFor(double limit) {
        for (int f = 0; f < limit * 60; ++f) {
            if (auto* v = dynamic_cast<V*>(mainView())) return v;
            frames(1);
        }
        return nullptr;
    }
    // The first child of that class, or null (also for no parent).
    template <class V>
    static V* childView(Node* parent) {
        if (parent)
            for (Node* c : parent->getChildren())
                if (auto* v = dynamic_cast<V*>(c)) return v;
        return nullptr;
    }
    // A child of that class once it has come, within a time limit.
    template <class V>
    V* waitForChild(Node* parent, double limit) {
        for (int f = 0; f < limit * 60; ++f) {
            if (V* v = childView<V>(parent)) return v;
            frames(1);
        }
        return nullptr;
    }
    // From launch as a player goes: the logo, home's start button, the
    // keeper's hello, the zoo map. Null when a screen did not come.
    MapView* walkToTheMap() {
        HomeView* home = waitFor<HomeView>(3);
        if (!home) return nullptr;
        seconds(4.5);  // the cover is gone and the opening has played
        tap(centreOf(home->getUINode()->getChildByName("start")));
        DuiBaiView* hello = waitFor<DuiBaiView>(4);
        if (!hello) return nullptr;
        seconds(2.0);
        tap(centreOf(hello->getUINode()->getChildByTag(1)));
        MapView* map = waitFor<MapView>(4);
        if (map) seconds(2.0);
        return map;
    }
    // The map's building of a hall, by its tag (1..6).
    static Node* building(MapView* map, int tag) {
        for (Node* c : map->getUINode()->getChildren())
            if (c->getName() == "level" && c->getTag() == tag) return c;
        return nullptr;
    }
    // From launch into a hall as a player goes: the zoo map, a tap on the
    // hall's building (by its tag), the loading cover gone. Null, with the
    // screen that did not come, when the way broke off.
    template <class Hall>
    Hall* walkIntoHall(int tag) {
        MapView* map = walkToTheMap();
        if (!map) {
            ADD_FAILURE() << "no zoo map";
            return nullptr;
        }
        Node* house = building(map, tag);
        if (!house) {
            ADD_FAILURE() << "no building " << tag << " on the map";
            return nullptr;
        }
        tap(centreOf(house));
        Hall* hall = waitFor<Hall>(5);
        if (!hall) {
            ADD_FAILURE() << "the hall of building " << tag << " did not come";
            return nullptr;
        }
        seconds(2.5);  // the loading cover tiles away
        return hall;
    }
    // How long a play took since `started`, in game time and on the wall
    // clock: kept with the test's results and printed for the log.
    void reportPlayTime(std::chrono::steady_clock::time_point started) const {
        const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "[ timing ] " << testName() << ": " << clock->now() << " s of game time in " << real << " s\n";
        RecordProperty("virtual_seconds", std::to_string(clock->now()));
        RecordProperty("real_seconds", std::to_string(real));
    }
    std::vector<std::string> hostCalls() const { return HostMethods::getInstance().log(); }
    Node* mainView() const { return MainLayer::getInstance()->getUINode(); }
    std::string mainViewClass() const { return mainView() ? mainView()->getClassName() : ""; }

    // What the game asked the (silent) audio player for, by operation.
    std::vector<RecordingAudio::Entry> audioOps(RecordingAudio::Op op) const {
        std::vector<RecordingAudio::Entry> out;
        for (const auto& e : audio->log())
            if (e.op == op) out.push_back(e);
        return out;
    }
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& e : audioOps(RecordingAudio::Op::PlayEffect)) out.push_back(e.path);
        return out;
    }

    // The frame as the player sees it.
    Image* frameImage() {
        if (!renderer) return nullptr;
        renderer->beginFrame({0, 0, 0, 255});
        Director::getInstance()->render(renderer.get());
        renderer->endFrame();
        return renderer->readFrame();
    }
    // Writes the frame where MENAGERIE_SHOTS points, for looking at by eye.
    void shot(const std::string& name) {
        const char* dir = std::getenv("MENAGERIE_SHOTS");
        if (!dir) return;
        if (Image* img = frameImage()) img->saveToFile(std::string(dir) + "/" + name + ".png");
    }

    std::unique_ptr<SdlRenderer> renderer;
    std::shared_ptr<VirtualClock> clock;
    RecordingAudio* audio = nullptr;
    std::filesystem::path storeDir;
    std::size_t seed = 0;
};

}  // namespace gametest
