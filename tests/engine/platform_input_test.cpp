/*
 * Feeds hand-made SDL events to SdlInput and checks both things that come out: the Verdict
 * returned to the caller, and the touches and keys passed on to the Director's event dispatcher.
 * Listeners registered in SetUp turn each delivery into a line of one shared log, so a single
 * comparison covers order, ids and positions. The dispatcher outlives the tests, so held touches
 * are cancelled before and after each of them.
 */
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/platform/SdlInput.h"

using namespace engine;
using enginetest::EngineFixture;
using Verdict = SdlInput::Verdict;

namespace {

// Events are made by hand; SDL itself need not be running.
class SdlInputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        dispatcher()->cancelAllTouches();
        auto* l = EventListenerTouchOneByOne::create();
        // The true that note returns claims the touch; that is what brings its later moves and its
        // end to this listener.
        l->onTouchBegan = [this](Touch* t, Event*) { return note("began", t); };
        l->onTouchMoved = [this](Touch* t, Event*) { note("moved", t); };
        l->onTouchEnded = [this](Touch* t, Event*) { note("ended", t); };
        l->onTouchCancelled = [this](Touch* t, Event*) { note("cancelled", t); };
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, Event*) { log.push_back("key down " + std::to_string(int(c))); };
        k->onKeyReleased = [this](KeyCode c, Event*) { log.push_back("key up " + std::to_string(int(c))); };
        // Fixed priority ties the listeners to no node, so the tests need no scene.
        dispatcher()->addEventListenerWithFixedPriority(l, 1);
        dispatcher()->addEventListenerWithFixedPriority(k, 1);
        // A stand-in letterbox: the world is the window halved, y flipped in 400 rows.
        input = std::make_unique<SdlInput>(
            *dispatcher(), [](float x, float y) { return Vec2(x / 2, (400 - y) / 2); },
            [] { return Size(800, 400); });
    }
    void TearDown() override {
        dispatcher()->cancelAllTouches();  // touches outlive listeners; leave none behind
        EngineFixture::TearDown();
    }
    EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
    // Writes lines such as "began 0 50,50": what happened, touch id, world position cut to whole
    // numbers.
    bool note(const char* what, Touch* t) {
        log.push_back(std::string(what) + " " + std::to_string(t->getID()) + " " +
                      std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y)));
        return true;
    }
    // Passing false for deliver is how a scripted run calls it: verdicts still come back, input is
    // dropped.
    Verdict send(const SDL_Event& e, bool deliver = true) { return input->handle(e, deliver); }

    // Mind the names: the parameter which is the mouse button, while SDL's field of that name
    // takes the device id, here called mouse.
    static SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT, Uint32 mouse = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = which;
        e.button.which = mouse;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // The state is the mask of buttons held during the move; 0 means none.
    static SDL_Event motion(int x, int y, Uint32 state = SDL_BUTTON_LMASK) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.state = state;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, not pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A repeat other than 0 marks a key down that comes from holding the key.
    static SDL_Event key(Uint32 type, SDL_Keycode k, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = k;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    // Made anew in SetUp, so no pressed button is remembered from the test before. Its mapping
    // takes window (100, 300) to world (50, 50); the size function serves to turn finger fractions
    // into window pixels.
    std::unique_ptr<SdlInput> input;
    std::vector<std::string> log;
};

TEST_F(SdlInputTest, LeftMouseButtonIsTouchZeroInWorldPoints) {
    send(button(SDL_MOUSEBUTTONDOWN, 100, 300));
    send(motion(120, 280));
    send(motion(130, 270, 0));  // button not held: ignored
    // The end carries the position of the release itself: (140, 260) gives (70, 70), though no
    // accepted move went there.
    send(button(SDL_MOUSEBUTTONUP, 140, 260));
    send(motion(150, 250));      // after release: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"began 0 50,50", "moved 0 60,60", "ended 0 70,70"}));
    EXPECT_FALSE(dispatcher()->isTouchDown(0));
}

TEST_F(SdlInputTest, OtherButtonsAndMouseEventsMadeFromTouchesAreIgnored) {
    send(button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    send(button(SDL_MOUSEBUTTONUP, 10, 10, SDL_BUTTON_RIGHT));
    // SDL also makes mouse events out of touches, marked with this device id. The finger events
    // arrive on their own, so accepting these would count one press twice.
    send(button(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(dispatcher()->isTouchDown(0));
}

TEST_F(SdlInputTest, APressWithoutReleaseIsNotPressedTwice) {
    send(button(SDL_MOUSEBUTTONDOWN, 100, 300));
    // Would be "began 0 100,50" if accepted; the touch already down keeps its place.
    send(button(SDL_MOUSEBUTTONDOWN, 200, 300));
    EXPECT_EQ(log, (std::vector<std::string>{"began 0 50,50"}));
}

// A finger's touch id is its SDL id plus one, which leaves 0 to the mouse. The fractions are
// scaled by 800 x 400 and then mapped: (0.25, 0.5) is window (200, 200), world (100, 100).
TEST_F(SdlInputTest, FingersAreTouchesOfTheirOwnAcrossTheWindow) {
    send(finger(SDL_FINGERDOWN, 0, 0.25f, 0.5f));  // window (200, 200)
    send(finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f));  // window (400, 100)
    send(finger(SDL_FINGERMOTION, 0, 0.5f, 0.5f));
    send(finger(SDL_FINGERUP, 3, 0.5f, 0.25f));
    send(finger(SDL_FINGERUP, 0, 0.5f, 0.5f));
    send(finger(SDL_FINGERMOTION, 0, 0.1f, 0.1f));  // lifted: ignored
    EXPECT_EQ(log, (std::vector<std::string>{"began 1 100,100", "began 4 200,150", "moved 1 200,100",
                                             "ended 4 200,150", "ended 1 200,100"}));
}

TEST_F(SdlInputTest, FingerIdsStayPositiveInts) {
    EXPECT_EQ(SdlInput::touchIdForFinger(0), 1);
    EXPECT_EQ(SdlInput::touchIdForFinger(41), 42);
    // SDL finger ids have 64 bits and touch ids are ints, so the largest id and a negative one
    // must neither overflow nor come out as 0, the mouse's id.
    EXPECT_GT(SdlInput::touchIdForFinger(0x7fffffffffffffffLL), 0);
    EXPECT_GT(SdlInput::touchIdForFinger(-1), 0);
}

TEST_F(SdlInputTest, EscapeBackspaceAndAcBackAreTheBackKey) {
    // All three keys must give the same code, logged as 6. The log is cleared each round so that
    // one key's lines cannot hide another's.
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        log.clear();
        send(key(SDL_KEYDOWN, k));
        send(key(SDL_KEYDOWN, k, 1));  // held: the repeat is not a new press
        send(key(SDL_KEYUP, k));
        EXPECT_EQ(log, (std::vector<std::string>{"key down 6", "key up 6"})) << SDL_GetKeyName(k);
    }
    log.clear();
    send(key(SDL_KEYDOWN, SDLK_a));
    send(key(SDL_KEYUP, SDLK_RETURN));
    EXPECT_TRUE(log.empty());
}

TEST_F(SdlInputTest, WindowEventsBecomeVerdicts) {
    struct Case {
        SDL_Event event;
        Verdict verdict;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event willHide{};
    willHide.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event didShow{};
    didShow.type = SDL_APP_DIDENTERFOREGROUND;
    // F11 counts on the first press only. If repeats or the release counted too, holding the key
    // would flip the window back and forth.
    for (const Case& c : {Case{quit, Verdict::Quit}, Case{willHide, Verdict::Background},
                          Case{didShow, Verdict::Foreground},
                          Case{windowEvent(SDL_WINDOWEVENT_MINIMIZED), Verdict::Background},
                          Case{windowEvent(SDL_WINDOWEVENT_RESTORED), Verdict::Foreground},
                          Case{windowEvent(SDL_WINDOWEVENT_RESIZED), Verdict::None},
                          Case{key(SDL_KEYDOWN, SDLK_F11), Verdict::ToggleFullscreen},
                          Case{key(SDL_KEYDOWN, SDLK_F11, 1), Verdict::None},
                          Case{key(SDL_KEYUP, SDLK_F11), Verdict::None}})
        EXPECT_EQ(send(c.event), c.verdict) << c.event.type;
}

TEST_F(SdlInputTest, ScriptedRunsKeepVerdictsButDropInput) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(send(quit, false), Verdict::Quit);
    EXPECT_EQ(send(windowEvent(SDL_WINDOWEVENT_MINIMIZED), false), Verdict::Background);
    EXPECT_EQ(send(button(SDL_MOUSEBUTTONDOWN, 10, 10), false), Verdict::None);
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_ESCAPE), false), Verdict::None);
    // F11 counts as input here, unlike closing or minimising, so a key pressed during a script
    // cannot change the window.
    EXPECT_EQ(send(key(SDL_KEYDOWN, SDLK_F11), false), Verdict::None);
    EXPECT_TRUE(log.empty());
}

}  // namespace
