// The frame keeps its size whatever the window does; input comes back through
// the renderer's letterbox.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RenderFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/SdlRenderer.h"

using namespace engine;

namespace {

struct Mapping {
    const char* where;
    int x, y;  // window, y down
    Vec2 world;
};

class Letterbox : public engine::testing::RenderFixture {
protected:
    // A renderer for a frame of the given size in the shared off-screen
    // window, sized as asked; it takes the fixture's place (one per window).
    std::unique_ptr<SdlRenderer> frameIn(int frameW, int frameH, int winW, int winH) {
        Director::getInstance()->setRenderer(nullptr);
        renderer.reset();
        SDL_Window* w = window;
        SDL_SetWindowSize(w, winW, winH);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        EXPECT_EQ(ww, winW);
        EXPECT_EQ(wh, winH);
        return SdlRenderer::create(w, frameW, frameH);
    }
    static void expectMapping(const SdlRenderer& r, const Mapping& m) {
        Vec2 p = r.windowToWorld(m.x, m.y);
        EXPECT_NEAR(p.x, m.world.x, 0.01) << m.where;
        EXPECT_NEAR(p.y, m.world.y, 0.01) << m.where;
    }
};

TEST_F(Letterbox, FrameOf1024x768InA1280x720WindowHasBarsAtTheSides) {
    // Scale 720/768 = 0.9375: the frame is 960 wide, 160 px bars either side.
    auto r = frameIn(1024, 768, 1280, 720);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getFrameSize(), Size(1024, 768));
    for (const Mapping& m : {Mapping{"top-left corner", 160, 0, {0, 768}},
                             Mapping{"top-right corner", 1120, 0, {1024, 768}},
                             Mapping{"bottom-left corner", 160, 720, {0, 0}},
                             Mapping{"bottom-right corner", 1120, 720, {1024, 0}},
                             Mapping{"centre", 640, 360, {512, 384}},
                             Mapping{"left bar", 0, 360, {-160 / 0.9375f, 384}}})
        expectMapping(*r, m);
}

TEST_F(Letterbox, TallWindowHasBarsAboveAndBelow) {
    auto r = frameIn(1024, 768, 512, 768);  // scale 0.5, 192 px bars
    ASSERT_NE(r, nullptr);
    for (const Mapping& m : {Mapping{"top-left corner", 0, 192, {0, 768}},
                             Mapping{"bottom-right corner", 512, 576, {1024, 0}},
                             Mapping{"centre", 256, 384, {512, 384}}})
        expectMapping(*r, m);
}

TEST_F(Letterbox, WindowOfTheFrameSizeOnlyFlipsY) {
    auto r = frameIn(640, 480, 640, 480);
    ASSERT_NE(r, nullptr);
    for (const Mapping& m : {Mapping{"top-left corner", 0, 0, {0, 480}}, Mapping{"a point", 100, 400, {100, 80}}})
        expectMapping(*r, m);
}

TEST_F(Letterbox, ShotKeepsTheFrameSizeAfterAResize) {
    auto r = frameIn(1024, 768, 1280, 720);
    ASSERT_NE(r, nullptr);
    r->beginFrame({10, 20, 30, 255});
    r->endFrame();
    Image* frame = r->readFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getWidth(), 1024);
    EXPECT_EQ(frame->getHeight(), 768);
    EXPECT_TRUE(engine::testing::near(frame->getPixel(0, 0), {10, 20, 30, 255}));
}

// Raw window clicks go through SDL's own queue, which rescales them for the
// renderer, and must still land on the right world points.
TEST_F(Letterbox, ClicksInTheResizedWindowLandOnTheFrame) {
    auto r = frameIn(1024, 768, 1280, 720);
    ASSERT_NE(r, nullptr);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    events->cancelAllTouches();
    std::vector<Vec2> began;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    events->addEventListenerWithFixedPriority(l, 1);
    SdlInput input(*events, *r);
    const Uint32 windowId = SDL_GetWindowID(window);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    for (const Mapping& m : {Mapping{"centre", 640, 360, {512, 384}}, Mapping{"top-left corner", 160, 0, {0, 768}},
                             Mapping{"near the bottom-right corner", 1119, 719, {1023, 1}}}) {
        began.clear();
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.windowID = windowId;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = m.x;
            e.button.y = m.y;
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        }
        for (SDL_Event e; SDL_PollEvent(&e);) input.handle(e, true);
        ASSERT_EQ(began.size(), 1u) << m.where;
        // SDL hands back whole frame pixels, so allow one pixel.
        EXPECT_NEAR(began[0].x, m.world.x, 1.01) << m.where;
        EXPECT_NEAR(began[0].y, m.world.y, 1.01) << m.where;
    }
    events->removeEventListener(l);
}

}  // namespace
