// The grown-ups' gate before every way out, and the keeper's exit question,
// through the real desktop host on the real game.
#include <fstream>
#include <random>

#include "GameFixture.h"
#include "GrownUp.h"
#include "engine/platform/SceneDump.h"
#include "engine/platform/SdlInput.h"
#include "engine/text/Language.h"
#include "host/DesktopHost.h"
#include "platform/ExitQuestionView.h"
#include "platform/PrintScreenView.h"

using namespace gametest;

namespace {

// Opens the ways out of the running game and checks that nothing leaves before the grown-ups' gate
// is answered. A test starts a way out through SDKManager, finds the gate with openGate(), answers
// or cancels it with simulated touches and keys, and then reads what the host was told to do. The
// host's launch and quit callbacks only record, so a result is a list of commands and a count.
// Time passes only when a test steps frames, which lets gameState() taken before and after show
// whether the game held still underneath.
class Gate : public GameFixture {
protected:
    // Links are allowed and kiosk is off here; a test that needs other settings calls makeHost()
    // again, which replaces this host.
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_NE(renderer, nullptr);
        seconds(6.0);  // the home screen, after the opening
        makeHost(true, false);
    }
    // The new host is built before the assignment destroys the old one, and install() runs after
    // both, so the latest call decides which host the game talks to. The callbacks write into this
    // fixture, so no browser opens and the test process does not end when the game quits.
    void makeHost(bool links, bool kiosk) {
        DesktopHostOptions o;
        o.interactive = false;
        o.pagesDir = "/srv/pages";
        o.allowLinks = links;
        o.kiosk = kiosk;
        o.launch = [this](const std::vector<std::string>& args) { launched.push_back(args); };
        o.quit = [this] { ++quits; };
        host = std::make_unique<DesktopHost>(o);
        host->install();
    }
    // Helpers such as passGate() and the cancel actions need time to pass but cannot reach the
    // fixture's frames(), so they are handed this function.
    std::function<void(int)> stepper() {
        return [this](int n) { frames(n); };
    }
    // The game as a player would find it: every node, where it is, what it shows.
    static std::string gameState() {
        // The whole scene is described, so a single node that moved or changed its picture makes
        // two states differ.
        nlohmann::json scene = SceneDump::describeRunningScene();
        auto& kids = scene["children"];
        // Modal panels are taken out, so one that is still attached does not count as a change in
        // the game. Only direct children of the scene are filtered; value() supplies a default for
        // a node without a name.
        kids.erase(std::remove_if(kids.begin(), kids.end(),
                                  [](const nlohmann::json& c) { return c.value("name", "") == ModalPanel::kName; }),
                   kids.end());
        // The JSON library keeps object keys sorted, so equal scenes give equal text and a plain
        // string comparison is enough.
        return scene.dump();
    }
    std::unique_ptr<DesktopHost> host;
    // One entry for each launch, the program first and its arguments after it.
    std::vector<std::vector<std::string>> launched;
    int quits = 0;
};

// Every way out, opened as the game opens it.
struct WayOut {
    // Becomes part of the test's name as well as of the screenshot's, so it must hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void()> open;
    std::vector<std::string> launch;  // what a grown-up's answer starts
};

// The test names are made from this list too, before a fixture exists, so building it must not
// need a running game: the lambdas keep the SDKManager pointer and call it only when opened.
std::vector<WayOut> waysOut() {
    SDKManager* sdk = SDKManager::getInstance();
    return {
        {"MoreGames", [sdk] { sdk->onMore(); }, {"xdg-open", "/srv/pages/moregames.html"}},
        {"RateUs", [sdk] { sdk->onCommon(); }, {"xdg-open", "/srv/pages/rateus.html"}},
        {"Privacy", [sdk] { sdk->onYinSiZhengCe(); }, {"xdg-open", "/srv/pages/privacy.html"}},
        {"GrownUpsPage", [sdk] { sdk->showCommon(); }, {"xdg-open", "/srv/pages/common.html"}},
    };
}

// The parameter is an index into waysOut(), so the row itself is built inside the test.
class GateWays : public Gate, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(GateWays, AGrownUpsAnswerOpensTheWayOutAndGivesTheGameBack) {
    WayOut way = waysOut()[GetParam()];
    way.open();
    GrownUpGateView* gate = openGate();
    ASSERT_NE(gate, nullptr) << "nothing leaves without the gate";
    // Checked before the gate is answered: a launch that came together with the gate would
    // otherwise look like the result of the answer.
    EXPECT_TRUE(launched.empty());
    EXPECT_TRUE(MainLayer::getInstance()->isPaused()) << "the game holds still under the gate";
    shot(std::string("gate-") + way.name);
    ASSERT_TRUE(passGate(stepper()));
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], way.launch);
    EXPECT_FALSE(MainLayer::getInstance()->isPaused());
    EXPECT_EQ(AssetLog::getInstance().failureCount(), 0u);
}

// The end of the range is excluded, so this runs rows 0 to 3. A row added to waysOut() is tested
// only if the 4 grows with it.
INSTANTIATE_TEST_SUITE_P(All, GateWays, ::testing::Range<std::size_t>(0, 4),
                         [](const auto& p) { return std::string(waysOut()[p.param].name); });

// A grown-up's page opens in the family's language where we wrote one.
TEST_F(Gate, PagesOpenInTheFamilysLanguageElseInEnglish) {
    const std::filesystem::path pages = std::filesystem::path(FileUtils::getInstance().getAssetRoot()) / "host" / "pages";
    // Unlike makeHost(), this leaves pagesDir at its default, which is what the test is about.
    DesktopHostOptions o;
    o.interactive = false;
    o.launch = [this](const std::vector<std::string>& args) { launched.push_back(args); };
    host = std::make_unique<DesktopHost>(o);  // our own pages, from the asset tree
    host->install();
    // A destructor does this because a failed ASSERT returns from the middle of the loop below and
    // would skip a last statement.
    struct English {  // for the next test, however this one ends
        ~English() { Language::use("", FileUtils::getInstance().getAssetRoot() + "/locale"); }
    } english;
    struct Row {
        const char* lang;
        const char* page;
    };
    // Region codes must find the page of the bare language, as de_DE finds de/privacy.html; sv_SE
    // has no page in its language and gets the one at the top of the folder.
    for (Row r : {Row{"de_DE", "de/privacy.html"}, Row{"fr", "fr/privacy.html"}, Row{"pl_PL", "pl/privacy.html"},
                  Row{"sv_SE", "privacy.html"}, Row{"", "privacy.html"}}) {
        Language::use(r.lang, FileUtils::getInstance().getAssetRoot() + "/locale");
        // Cleared for each row, so that the size of 1 below counts this row's launch alone.
        launched.clear();
        SDKManager::getInstance()->onYinSiZhengCe();
        ASSERT_TRUE(passGate(stepper())) << r.lang;
        ASSERT_EQ(launched.size(), 1u) << r.lang;
        EXPECT_EQ(launched[0].back(), std::filesystem::absolute(pages / r.page).string()) << r.lang;
        // A matching path alone would not show that the page exists, so the file is opened as
        // well.
        std::ifstream in(launched[0].back());
        EXPECT_TRUE(in.good()) << launched[0].back();
    }
}

// Up to 40 touches in each of 150 sessions, with a fixed seed so that a failing session comes back
// on the next run. Whatever the touches do, the session must end without a gate and without a
// launch.
TEST_F(Gate, ARandomChildNeverGetsThrough) {
    // A child who cannot read: taps and short presses anywhere, most of them
    // on the big pictures, sessions after sessions. Taps never pass.
    std::mt19937 random(20261224);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    const std::string before = gameState();
    int sessions = 0, closedByChild = 0;
    for (; sessions < 150; ++sessions) {
        SDKManager::getInstance()->onMore();
        GrownUpGateView* gate = openGate();
        ASSERT_NE(gate, nullptr);
        std::vector<Vec2> targets;
        // The close button is among the targets, so a child can also leave by it.
        for (const char* n : {"lion", "penguin", "panda", "giraffe", "close"})
            targets.push_back(middleOf(gate->getUINode()->getChildByName(n)));
        for (int t = 0; t < 40 && openGate(); ++t) {
            // Three touches in four land near a target, shifted by -30 to 29 points each way; the
            // fourth falls anywhere on the 1024 by 768 screen.
            Vec2 p = random() % 4 ? targets[random() % targets.size()] + Vec2(float(random() % 60) - 30, float(random() % 60) - 30)
                                  : Vec2(float(random() % 1024), float(random() % 768));
            // Time passes only while the gate is up: the game must not move under it.
            auto wait = [&](int n) {
                for (int i = 0; i < n && openGate(); ++i) frames(1);
            };
            events->touchBegan(0, p);
            // From 2 to 91 frames, about half of the three seconds that the gate wants an animal
            // held.
            wait(2 + static_cast<int>(random() % 90));  // up to 1.5 s
            // One touch in three slides sideways by -100 to 99 points, so it may leave the picture
            // it began on.
            if (random() % 3 == 0) events->touchMoved(0, p + Vec2(float(random() % 200) - 100, 0));
            wait(static_cast<int>(random() % 10));
            events->touchEnded(0, p);
            wait(1 + static_cast<int>(random() % 20));
        }
        if (openGate()) {
            // A gate that outlasted the 40 touches is closed with the back key and not counted as
            // closed by the child.
            events->keyReleased(KeyCode::KEY_BACK);
            frames(1);
        } else {
            ++closedByChild;
        }
        ASSERT_EQ(openGate(), nullptr);
        ASSERT_TRUE(launched.empty()) << "a child got through in session " << sessions;
    }
    // With 150 sessions this asks for at least 76 closed by touches.
    EXPECT_GT(closedByChild, sessions / 2) << "wrong pictures and the close button send a child back";
    EXPECT_EQ(gameState(), before) << "the game comes back as it was";
}

TEST_F(Gate, LettingGoTooEarlyPassesNothingAndPutsThePawsOut) {
    SDKManager::getInstance()->onMore();
    GrownUpGateView* gate = openGate();
    ASSERT_NE(gate, nullptr);
    Node* animal = namedAnimal(gate);
    ASSERT_NE(animal, nullptr);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->touchBegan(0, middleOf(animal));
    seconds(2.0);
    // The hold takes three seconds, so two seconds fill two thirds of it, about 0.667. The
    // tolerance of 0.02 is worth 0.06 s, a few frames.
    EXPECT_NEAR(gate->getProgress(), 2.0 / 3, 0.02);
    shot("gate-holding");
    events->touchEnded(0, middleOf(animal));
    frames(1);
    EXPECT_EQ(gate->getProgress(), 0);
    // The same pointer, so the gate stayed open and was not closed and opened anew.
    ASSERT_EQ(openGate(), gate) << "still asking";
    // Sliding off the animal is letting go too.
    events->touchBegan(0, middleOf(animal));
    // 2.5 s on the animal and 1.0 s off it make 3.5 s of touch, longer than the hold needs. If
    // sliding off did not stop the count, the gate would pass here.
    seconds(2.5);
    events->touchMoved(0, {5, 5});
    seconds(1.0);
    events->touchEnded(0, {5, 5});
    frames(1);
    EXPECT_EQ(openGate(), gate);
    EXPECT_TRUE(launched.empty());
}

// Each leaves the game untouched: no frame passes after the gate closes.
struct Cancel {
    const char* name;
    // Gets the gate and the frame stepper. It must step no frame once the gate has closed, or the
    // game moves on and the comparison with the state before fails.
    std::function<void(GrownUpGateView*, const std::function<void(int)>&)> act;
    // GoogleTest finds this by argument lookup and prints the name for a failing case instead of
    // the raw bytes of the struct.
    friend void PrintTo(const Cancel& c, std::ostream* os) { *os << c.name; }
};

// The frames pass between touch and lift, none after the lift.
void pressAndLift(const Vec2& p, int frames, const std::function<void(int)>& f) {
    EventDispatcher* e = Director::getInstance()->getEventDispatcher();
    e->touchBegan(0, p);
    f(frames);
    e->touchEnded(0, p);
}

class GateCancels : public Gate, public ::testing::WithParamInterface<Cancel> {};

TEST_P(GateCancels, ReturnToTheGameAsItWas) {
    const std::string before = gameState();
    SDKManager::getInstance()->onYinSiZhengCe();
    GrownUpGateView* gate = openGate();
    ASSERT_NE(gate, nullptr);
    seconds(4.0);  // the game stands still meanwhile
    GetParam().act(gate, stepper());
    EXPECT_EQ(openGate(), nullptr);
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(gameState(), before);
    seconds(1.0);
    // The game must change once it runs again. This also shows that gameState() can see movement,
    // without which the equality above would prove little.
    EXPECT_NE(gameState(), before) << "and plays on";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, GateCancels,
    ::testing::Values(
        Cancel{"CloseButton",
               [](GrownUpGateView* g, const std::function<void(int)>& f) {
                   pressAndLift(middleOf(g->getUINode()->getChildByName("close")), 6, f);
               }},
        Cancel{"BackKey",
               [](GrownUpGateView*, const std::function<void(int)>& f) {
                   Director::getInstance()->getEventDispatcher()->keyPressed(KeyCode::KEY_BACK);
                   Director::getInstance()->getEventDispatcher()->keyReleased(KeyCode::KEY_BACK);
                   f(1);
               }},
        Cancel{"WrongAnimal",
               [](GrownUpGateView* g, const std::function<void(int)>& f) {
                   for (const char* n : {"lion", "penguin", "panda", "giraffe"})
                       if (n != g->getTarget()) {
                           // 210 frames are 3.5 s, longer than the three-second hold, so the press
                           // is refused for its animal and not for being short. The first animal
                           // that is not the target is taken: the lion, or the penguin when the
                           // lion is asked for.
                           pressAndLift(middleOf(g->getUINode()->getChildByName(n)), 210, f);
                           return;
                       }
               }}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Gate, TheBackKeyAsksAGrownUpThenTheKeeperWhoLeavesOnlyOnLeave) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    auto back = [&] {
        events->keyPressed(KeyCode::KEY_BACK);
        events->keyReleased(KeyCode::KEY_BACK);
        frames(1);
    };
    DataManager::getInstance()->setIsCommon(true);  // the grown-ups' page was the first press
    back();
    ASSERT_NE(openGate(), nullptr);
    ASSERT_TRUE(passGate(stepper()));
    // The question is a modal panel like the gate, so its type is checked to tell the two apart.
    auto* question = dynamic_cast<ExitQuestionView*>(ModalPanel::current());
    ASSERT_NE(question, nullptr) << "the keeper asks";
    shot("exit-question");
    Node* stage = question->getUINode();
    for (const char* n : {"keeper", "bubble", "stay", "leave"}) ASSERT_NE(stage->getChildByName(n), nullptr) << n;
    // Escape (the back key) never leaves: it is "keep playing".
    back();
    EXPECT_EQ(ModalPanel::current(), nullptr);
    EXPECT_EQ(quits, 0);
    // Keep playing.
    back();
    ASSERT_TRUE(passGate(stepper()));
    tap(centreOf(ModalPanel::current()->getUINode()->getChildByName("stay")));
    EXPECT_EQ(ModalPanel::current(), nullptr);
    EXPECT_EQ(quits, 0);
    // A finger that slides off "leave" changed its mind.
    back();
    ASSERT_TRUE(passGate(stepper()));
    Node* leave = ModalPanel::current()->getUINode()->getChildByName("leave");
    // The press starts on the button and lifts at the corner. The panel must stay open, as the
    // next tap uses the same button node.
    press(centreOf(leave), {20, 20});
    EXPECT_EQ(quits, 0);
    tap(centreOf(leave));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(ModalPanel::current(), nullptr);
    EXPECT_TRUE(launched.empty());
}

TEST_F(Gate, OnTheKeyboardNeitherEnterNorEscapeLeaves) {
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    // Only keys are sent, so the pointer mapping can pass coordinates through and the window size
    // can be fixed.
    SdlInput keyboard(*events, [](float x, float y) { return Vec2(x, y); }, [] { return Size(1024, 768); });
    // Sends press and release through the SDL layer, so the mapping from SDL keys to game keys is
    // tested too, which the other tests skip by calling the dispatcher.
    auto key = [&](SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        keyboard.handle(e, true);
        e.type = SDL_KEYUP;
        keyboard.handle(e, true);
        frames(2);
    };
    DataManager::getInstance()->setIsCommon(true);
    key(SDLK_ESCAPE);
    ASSERT_TRUE(passGate(stepper()));
    ASSERT_NE(dynamic_cast<ExitQuestionView*>(ModalPanel::current()), nullptr);
    // After each key the question must still be there, so the next key meets the same panel and
    // Escape at the end has something to close.
    for (SDL_Keycode k : {SDLK_RETURN, SDLK_KP_ENTER, SDLK_SPACE, SDLK_y}) {
        key(k);
        EXPECT_NE(ModalPanel::current(), nullptr) << SDL_GetKeyName(k) << " answers nothing";
    }
    key(SDLK_ESCAPE);
    EXPECT_EQ(ModalPanel::current(), nullptr) << "Escape keeps playing";
    EXPECT_EQ(quits, 0);
}

TEST_F(Gate, MailFromThePhotoPanelWaitsForAGrownUp) {
    ::setenv("XDG_CONFIG_HOME", storeDir.c_str(), 1);
    ::setenv("XDG_PICTURES_DIR", storeDir.c_str(), 1);
    ButtonLayer::getInstance()->onSave(nullptr);
    frames(1);
    PrintScreenView* panel = nullptr;
    // The cast is assigned inside the condition, so panel is null after the loop when no child is
    // a PrintScreenView, and the check below reports it.
    for (Node* c : UiLayer::getInstance()->getChildren())
        if ((panel = dynamic_cast<PrintScreenView*>(c))) break;
    ASSERT_NE(panel, nullptr);
    tap(centreOf(panel->getUINode()->getChildByName("email")));
    seconds(0.5);
    ASSERT_NE(openGate(), nullptr);
    shot("gate-mail");
    // The game's request to the host is looked for, not only a launch: the mail must not even be
    // asked for while the gate is open.
    const auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "sendEmailPrintScreen ()V"), 0);
    // Cancelled: the panel is still there, nothing was sent.
    holdAt(middleOf(openGate()->getUINode()->getChildByName("close")), 0.1, stepper());
    seconds(0.5);
    EXPECT_TRUE(launched.empty());
    // A grown-up mails it.
    tap(centreOf(panel->getUINode()->getChildByName("email")));
    ASSERT_TRUE(passGate(stepper()));
    seconds(0.5);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].front(), "xdg-email");
    // The last argument is the picture's path. It must lie in the Menagerie folder under the
    // pictures directory set above, and the file must exist when the mail program gets it.
    EXPECT_EQ(std::filesystem::path(launched[0].back()).parent_path(), storeDir / "Menagerie");
    EXPECT_TRUE(std::filesystem::exists(launched[0].back()));
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_PICTURES_DIR");
}

TEST_F(Gate, KioskHasNoWayToQuitAndNoLinksHasNoLinks) {
    // Replaces the host made by SetUp with one without links and in kiosk mode.
    makeHost(false, true);
    SDKManager* sdk = SDKManager::getInstance();
    for (const WayOut& way : waysOut()) {
        way.open();
        EXPECT_EQ(openGate(), nullptr) << way.name << ": no gate before a way that is closed";
    }
    sdk->showExit();
    EXPECT_EQ(ModalPanel::current(), nullptr);
    // A few more frames, so that a launch or quit that came late would still be seen.
    frames(10);
    EXPECT_TRUE(launched.empty());
    EXPECT_EQ(quits, 0);
}

class NoLinks : public Gate {
protected:
    // Keeps the base SetUp from starting the game, so that the host can be installed first.
    bool launch() const override { return false; }
    void SetUp() override {
        GameFixture::SetUp();
        makeHost(false, false);  // the host says so before the game starts
        FileUtils::getInstance().resetSearchPaths();
        // Started by hand after the host is in place, because the buttons are checked for the
        // host's answer as the game sets them up.
        AppDelegate().applicationDidFinishLaunching();
        seconds(6.0);
    }
};

TEST_F(NoLinks, NoButtonLeadsOutOfTheGame) {
    ASSERT_NE(mainView(), nullptr);
    int linkViews = 0;
    // A std::function, because the lambda calls itself for the children and a plain auto variable
    // could not be named inside it.
    std::function<void(Node*)> walk = [&](Node* n) {
        const std::string cls = n->getClassName();
        if (cls == "MoreGamesView" || cls == "MoreGamesBtnView" || cls == "RateUsView" ||
            cls == "YinSiZhengCeHengPingView") {
            ++linkViews;
            EXPECT_FALSE(n->isVisible()) << cls;
        }
        for (Node* c : n->getChildren()) walk(c);
    };
    walk(Director::getInstance()->getRunningScene());
    // Guards the walk: if the class names no longer matched, no visibility check would run and the
    // test would pass without looking at anything.
    EXPECT_GE(linkViews, 3) << "the home screen's three and the HUD's";
    ButtonLayer::getInstance()->onSave(nullptr);
    for (Node* c : UiLayer::getInstance()->getChildren())
        if (auto* panel = dynamic_cast<PrintScreenView*>(c)) {
            EXPECT_FALSE(panel->getUINode()->getChildByName("email")->isVisible());
        }
}

}  // namespace
