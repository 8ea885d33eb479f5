/*
 * Plays scripts through a ScriptRunner against a live scene and checks the touches, keys, frames,
 * output and errors that result. play() parses the text, runs the commands and folds either kind
 * of failure into one string. The runner asks its target for frames, and the target here moves the
 * virtual clock and ticks the Director, so game time passes only when a command takes frames.
 * Listeners made by button() log their touches with the target's frame count, which ties input to
 * time. The event dispatcher and the two logs are shared between tests, so the fixture clears them
 * before and after.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineFixture.h"
#include "engine/base/AssetLog.h"
#include "engine/platform/HostCallLog.h"
#include "engine/platform/ScriptRunner.h"
#include "engine/platform/ScriptTarget.h"

using namespace engine;
using enginetest::EngineFixture;

namespace {

// Steps the engine the way the headless program does; shots are only noted.
class SteppedTarget : public ScriptTarget {
public:
    // The clock is shared with the fixture, so frames stepped here also show in the time that
    // tests read from it.
    explicit SteppedTarget(std::shared_ptr<VirtualClock> c) : clock(std::move(c)) {}
    void advanceFrame() override {
        // The clock moves before the tick, so code run by the tick already sees the new time. The
        // count goes up last, so a listener called during the tick would still log the earlier
        // number.
        clock->advance(1.0 / 60);
        Director::getInstance()->tick(1.0 / 60);
        ++frames;
        // A stopAfter of 0 means no limit. Otherwise the flag is raised within the frame that
        // reaches the count, and the runner learns of it through interrupted().
        if (stopAfter > 0 && frames >= stopAfter) stopped = true;
    }
    bool saveFrame(const std::string& path, std::string& reason) override {
        // The path is noted even when the shot is set to fail, so a test can see that the attempt
        // was made.
        shots.push_back(path);
        if (failShots) reason = "no renderer";
        return !failShots;
    }
    bool interrupted() const override { return stopped; }

    std::shared_ptr<VirtualClock> clock;
    int frames = 0;
    int stopAfter = 0;
    bool stopped = false;
    bool failShots = false;
    std::vector<std::string> shots;
};

class ScriptRunnerTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The dispatcher is shared, so a touch that an earlier test left down would otherwise
        // still be known to it here.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        target = std::make_unique<SteppedTarget>(clock);
        runner = std::make_unique<ScriptRunner>(*target, out);
        AssetLog::getInstance().clear();
        HostCallLog::getInstance().clear();
    }
    void TearDown() override {
        // Done before the base teardown, because the listeners made by button() hold a pointer to
        // this fixture and write to its log.
        Director::getInstance()->getEventDispatcher()->cancelAllTouches();
        AssetLog::getInstance().clear();
        HostCallLog::getInstance().clear();
        EngineFixture::TearDown();
    }
    // Runs a script; "" when it passed, else "LINE: reason".
    std::string play(const std::string& text) {
        std::vector<ScriptCommand> cmds;
        ScriptError error;
        // The "parse" prefix keeps a script that was never run apart from one that failed while
        // running.
        if (!ScriptParser::parse(text, cmds, error)) return "parse " + std::to_string(error.line) + ": " + error.reason;
        // The same runner serves each play() call of a test, so held fingers and the frame count
        // carry over from one script to the next.
        if (runner->run(cmds, error)) return "";
        return std::to_string(error.line) + ": " + error.reason;
    }
    // A button of the given size; its listener logs touches that land on it,
    // with the frame they came in.
    Node* button(const std::string& name, const Rect& world, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        n->setContentSize(world.size);
        // The rectangle is placed in the parent's space, so it equals world coordinates only under
        // a parent that is neither moved nor scaled, such as the scene.
        n->setPosition(world.origin);
        (parent ? parent : scene)->addChild(n);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(true);
        l->onTouchBegan = [this, n, name](Touch* t, Event*) {
            // A bounding box is given in the parent's space, so the touch is converted to that
            // space first. Returning false turns the touch down, and its later moves and end are
            // then not logged by this button.
            if (!n->getBoundingBox().containsPoint(n->getParent()->convertToNodeSpace(t->getLocation()))) return false;
            log.push_back(name + " began " + where(t) + " @" + std::to_string(target->frames));
            return true;
        };
        l->onTouchMoved = [this, name](Touch* t, Event*) { log.push_back(name + " moved " + where(t)); };
        l->onTouchEnded = [this, name](Touch* t, Event*) {
            log.push_back(name + " ended " + where(t) + " @" + std::to_string(target->frames));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    // Streaming a float drops trailing zeros, so 10.0f is written as "10" and the expected strings
    // can use whole numbers.
    static std::string where(Touch* t) {
        std::ostringstream s;
        s << t->getLocation().x << "," << t->getLocation().y;
        return s.str();
    }

    // The order of these members matters: they are destroyed in reverse, so the runner goes before
    // the target and the stream that it was built with.
    std::ostringstream out;
    std::unique_ptr<SteppedTarget> target;
    std::unique_ptr<ScriptRunner> runner;
    std::vector<std::string> log;
};

TEST_F(ScriptRunnerTest, WaitAdvancesWholeFramesOfGameTime) {
    int ticks = 0;
    scene->schedule([&](float) { ++ticks; }, "count");
    EXPECT_EQ(play("wait 0.5\nwait 0.1\nwait 0"), "");
    // 0.5 seconds is 30 frames and 0.1 is 6; a wait of 0 adds none.
    EXPECT_EQ(target->frames, 36);
    EXPECT_EQ(runner->framesRun(), 36u);
    EXPECT_EQ(ticks, 36);
    EXPECT_NEAR(clock->now(), 0.6, 1e-9);
}

TEST_F(ScriptRunnerTest, TapPressesForOneFrameAtThePoint) {
    button("start", {100, 100, 50, 50});
    EXPECT_EQ(play("wait 0.05\ntap 120 130\ntap 500 500"), "");
    // The wait of 0.05 seconds takes three frames, so the press comes at 3 and the release one
    // frame later. The second tap misses the button but still takes its frame, which makes five in
    // all.
    EXPECT_EQ(log, (std::vector<std::string>{"start began 120,130 @3", "start ended 120,130 @4"}));
    EXPECT_EQ(target->frames, 5);
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isTouchDown(ScriptRunner::kTouchId));
}

TEST_F(ScriptRunnerTest, DownMoveUpFollowTheFinger) {
    button("pad", {0, 0, 200, 200});
    EXPECT_EQ(play("down 10 10\nmove 20 15\nwait 0.1\nup 30 40"), "");
    // down, move and up take no frames of their own; the six frames between press and release come
    // from the wait.
    EXPECT_EQ(log, (std::vector<std::string>{"pad began 10,10 @0", "pad moved 20,15", "pad ended 30,40 @6"}));
}

TEST_F(ScriptRunnerTest, TwoFingersAreTwoTouchesOfTheirOwn) {
    std::vector<std::string> seen;
    auto* l = EventListenerTouchOneByOne::create();
    // Builds one kind of callback for all three events. The true it returns claims the touch when
    // it begins; the move and end callbacks return nothing, so there the value is dropped.
    auto note = [&](const char* what) {
        return [&seen, what](Touch* t, Event*) {
            seen.push_back(std::to_string(t->getID()) + " " + what + " " + where(t));
            return true;
        };
    };
    l->onTouchBegan = note("began");
    l->onTouchMoved = note("moved");
    l->onTouchEnded = note("ended");
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    EXPECT_EQ(play("down 10 10\ndown 50 50 1\nmove 60 55 1\nmove 12 12\nup 60 55 1\nwait 0.1\nup 12 12 0"), "");
    // The finger number is the touch's ID. Commands without one belong to finger 0, so the closing
    // "up 12 12 0" lifts the finger that the first "down 10 10" pressed.
    EXPECT_EQ(seen, (std::vector<std::string>{"0 began 10,10", "1 began 50,50", "1 moved 60,55", "0 moved 12,12",
                                              "1 ended 60,55", "0 ended 12,12"}));
    EXPECT_FALSE(runner->isFingerDown(0));
    EXPECT_FALSE(runner->isFingerDown(1));
}

TEST_F(ScriptRunnerTest, FingerStaysMarkedUntilItsOwnUp) {
    EXPECT_EQ(play("down 1 1 2\ndown 1 1"), "");
    EXPECT_TRUE(runner->isFingerDown(2));
    EXPECT_TRUE(runner->isFingerDown(0));
    // A second script on the same runner lifts finger 2, which shows that the marks outlive one
    // run and that fingers are kept apart.
    EXPECT_EQ(play("up 1 1 2"), "");
    EXPECT_FALSE(runner->isFingerDown(2));
    EXPECT_TRUE(runner->isFingerDown(0));
}

// A script of finger moves, and how it ends: "" when it passes, else the
// failing line and its reason.
struct FingerCase {
    // Used by the generator at the end of the suite as part of the test's name, so it must be
    // unique and free of spaces and punctuation.
    const char* name;
    const char* script;
    // Compared with the whole result of play(), so a change in the runner's wording has to be made
    // here too.
    const char* result;
};

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class ScriptRunnerFingers : public ScriptRunnerTest, public ::testing::WithParamInterface<FingerCase> {};

TEST_P(ScriptRunnerFingers, MistakesFailTheirLine) {
    button("pad", {0, 0, 200, 200});
    EXPECT_EQ(play(GetParam().script), GetParam().result) << GetParam().script;
}

// The hint leaves the number out for finger 0, "lift it with up first", and gives it for others,
// "lift it with up 3 first". Taps and drags press finger 0 themselves, so they fail while it is
// down but work beside a held finger 1.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRunnerFingers,
    ::testing::Values(
        FingerCase{"DownTwice", "down 1 1\nwait 1\ndown 2 2",
                   "3: finger 0 is already down; lift it with up first (at (2, 2))"},
        FingerCase{"TapWhileFingerZeroIsDown", "down 1 1 0\ntap 5 5",
                   "2: finger 0 is already down; lift it with up first (at (5, 5))"},
        FingerCase{"MoveBeforeDown", "move 1 1", "1: finger 0 is not down; press it with down first (at (1, 1))"},
        FingerCase{"UpTwice", "down 1 1\nup 1 1\nup 1 1",
                   "3: finger 0 is not down; press it with down first (at (1, 1))"},
        FingerCase{"SecondFingerDownTwice", "down 1 1 3\ndown 2 2 3",
                   "2: finger 3 is already down; lift it with up 3 first (at (2, 2))"},
        FingerCase{"MoveOfAFingerThatIsNotDown", "down 1 1\nmove 2 2 1",
                   "2: finger 1 is not down; press it with down 1 first (at (2, 2))"},
        FingerCase{"UpOfTheWrongFinger", "down 1 1 1\nup 1 1", "2: finger 0 is not down; press it with down first (at (1, 1))"},
        FingerCase{"DragWhileFingerZeroIsDown", "down 1 1\ndrag-node pad 50 50 0.1",
                   "2: finger 0 is already down; lift it with up first"},
        FingerCase{"OmittedFingerIsFingerZero", "down 1 1 0\nmove 2 2\nup 2 2", ""},
        FingerCase{"TapAndDragBesideASecondFinger", "down 150 150 1\ntap 5 5\ndrag-node pad 50 50 0.1\nup 150 150 1",
                   ""}),
    [](const ::testing::TestParamInfo<FingerCase>& row) { return std::string(row.param.name); });

TEST_F(ScriptRunnerTest, FingerStaysDownWhenTheGameCancelsItsTouch) {
    button("pad", {0, 0, 200, 200});
    // Halfway through, the game drops every touch, as a scene change does.
    scene->scheduleOnce([](float) { Director::getInstance()->getEventDispatcher()->cancelAllTouches(); }, 0.05f,
                        "drop");
    // The cancel comes during the wait, after which the runner still marks finger 0 as down. The
    // move and the up therefore pass without reaching the button, and that up is what lets the
    // next down succeed.
    EXPECT_EQ(play("down 10 10\nwait 0.1\nmove 20 20\nup 20 20\ndown 30 30\nup 30 30"), "");
    EXPECT_EQ(log, (std::vector<std::string>{"pad began 10,10 @0", "pad began 30,30 @6", "pad ended 30,30 @6"}));
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isTouchDown(ScriptRunner::kTouchId));
}

TEST_F(ScriptRunnerTest, TapNodeHitsTheCentreOfTheTopMostVisibleMatch) {
    Node* panel = Node::create();
    panel->setName("panel");
    panel->setPosition(300, 200);
    scene->addChild(panel);
    button("ok", {10, 10, 100, 40}, panel);        // world 310..410 x 210..250
    Node* hidden = button("ok", {600, 600, 100, 100});  // drawn above, but hidden
    hidden->setVisible(false);
    EXPECT_EQ(play("tap-node panel/ok"), "");
    // The centre is the panel's position plus the button's offset and half its size: 300 + 10 + 50
    // and 200 + 10 + 20.
    EXPECT_EQ(log, (std::vector<std::string>{"ok began 360,230 @0", "ok ended 360,230 @1"}));
    log.clear();
    EXPECT_EQ(play("tap-node ok"), "");
    EXPECT_EQ(log.size(), 2u);
    // The plain path also matches the hidden button, which would win by draw order if it were
    // shown. The frame is 1 because the count goes on from the first tap.
    EXPECT_EQ(log[0], "ok began 360,230 @1");
}

TEST_F(ScriptRunnerTest, TapNodeFailsWhenNothingVisibleMatches) {
    Node* gone = button("close", {0, 0, 10, 10});
    gone->setVisible(false);
    EXPECT_EQ(play("wait 1\n\ntap-node close"), "3: no visible node matches 'close'");
    EXPECT_EQ(play("drag-node nowhere 1 1 1"), "1: no visible node matches 'nowhere'");
    EXPECT_TRUE(log.empty());
}

TEST_F(ScriptRunnerTest, DragNodeSlidesOneStepAFrameThenReleases) {
    button("soap", {0, 0, 20, 20});  // centre (10, 10)
    EXPECT_EQ(play("drag-node soap 70 40 0.05"), "");
    // 0.05 seconds is three frames, so the way from (10, 10) to (70, 40) is cut into three steps
    // of (20, 10), with the release at the end point.
    EXPECT_EQ(log, (std::vector<std::string>{"soap began 10,10 @0", "soap moved 30,20", "soap moved 50,30",
                                             "soap moved 70,40", "soap ended 70,40 @3"}));
    log.clear();
    EXPECT_EQ(play("drag-node soap 5 5 0"), "");  // no time still takes one step
    // A press, a single move and a release: even a drag without duration must reach its end point
    // before letting go.
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ScriptRunnerTest, KeyBackPressesAndReleases) {
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    l->onKeyPressed = [&](KeyCode k, Event*) { keys.push_back("down " + std::to_string(static_cast<int>(k))); };
    l->onKeyReleased = [&](KeyCode k, Event*) { keys.push_back("up " + std::to_string(static_cast<int>(k))); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    EXPECT_EQ(play("key back"), "");
    // Keys are logged by their enum number, so renumbering KeyCode would change these strings.
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));
}

TEST_F(ScriptRunnerTest, ShotsGoToTheTargetAndItsFailureStopsTheScript) {
    EXPECT_EQ(play("shot a.png"), "");
    target->failShots = true;
    // The target's own reason is passed on, and the wait after the failed shot is not run, as the
    // frame count of 0 below confirms.
    EXPECT_EQ(play("shot b.png\nwait 1"), "1: no renderer");
    EXPECT_EQ(target->shots, (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_EQ(target->frames, 0);
}

TEST_F(ScriptRunnerTest, DumpWritesTheTreeToAFileOrTheStream) {
    Node* n = Node::create();
    n->setName("keeper");
    scene->addChild(n);
    EXPECT_EQ(play("dump -"), "");
    auto fromStream = nlohmann::json::parse(out.str());
    EXPECT_EQ(fromStream["children"][0]["name"], "keeper");

    // The process id keeps test runs going on at the same time from writing to the same file.
    auto file = std::filesystem::temp_directory_path() / ("menagerie-dump-" + std::to_string(::getpid()) + ".json");
    EXPECT_EQ(play("dump " + file.string()), "");
    std::ifstream in(file);
    auto fromFile = nlohmann::json::parse(in);
    // Dumping takes no frames and nothing touched the scene in between, so both trees must be
    // equal.
    EXPECT_EQ(fromFile, fromStream);
    std::filesystem::remove(file);

    // A missing folder is not created; the command fails with the path in its reason.
    EXPECT_EQ(play("dump /no/such/folder/x.json"), "1: could not write /no/such/folder/x.json");
}

TEST_F(ScriptRunnerTest, HostLogPrintsEveryCallInOrder) {
    HostCallLog::getInstance().append("showBanner ()V");
    HostCallLog::getInstance().append("onMore ()V");
    EXPECT_EQ(play("host-log -"), "");
    EXPECT_EQ(out.str(), "showBanner ()V\nonMore ()V\n");
}

TEST_F(ScriptRunnerTest, AssetFailuresFailTheAssertionAndAreNamed) {
    EXPECT_EQ(play("assert-no-asset-failures"), "");
    AssetLog::getInstance().recordFailure("picture", "demo/missing.png");
    EXPECT_EQ(play("wait 0\nassert-no-asset-failures"),
              "2: 1 asset failed to load: [picture: demo/missing.png]");
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptThere) {
    // Quitting counts as success. The six frames come from the first wait, and the last command
    // would have failed had it been reached.
    EXPECT_EQ(play("wait 0.1\nquit\nwait 10\ntap-node nothing"), "");
    EXPECT_TRUE(runner->quitRequested());
    EXPECT_EQ(target->frames, 6);
}

TEST_F(ScriptRunnerTest, AnInterruptedTargetStopsAWait) {
    target->stopAfter = 10;
    // The full wait would be 300 frames. The runner has to ask its target between frames to stop
    // right after the tenth, and it reports the wait's own line.
    EXPECT_EQ(play("wait 5"), "1: interrupted");
    EXPECT_EQ(target->frames, 10);
}

}  // namespace
