/*
 * Each SDL event passes two switches: the first answers application and window events with a
 * verdict, the second forwards mouse, finger and key events to the dispatcher. Positions go
 * through two callables set by the constructors: _space stretches finger fractions to the mouse's
 * units, then _toWorld maps the point into the world. Which touches are down is asked of the
 * dispatcher, not remembered here, so moves and ends are passed on only for a touch it already
 * holds.
 */
#include "engine/platform/SdlInput.h"

#include <SDL2/SDL.h>

#include "engine/input/EventDispatcher.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {

bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }

}  // namespace

SdlInput::SdlInput(EventDispatcher& events, ToWorld toWorld, EventSpace space)
    : _events(events), _toWorld(std::move(toWorld)), _space(std::move(space)) {}

// Both callables keep a pointer to the renderer, so it must outlive this object. The logical size
// is asked for again at each event, so a change to it takes effect at once.
SdlInput::SdlInput(EventDispatcher& events, const SdlRenderer& renderer) : _events(events) {
    const SdlRenderer* r = &renderer;
    auto logicalSize = [r] {
        int w = 0, h = 0;
        SDL_RenderGetLogicalSize(r->getSdlRenderer(), &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    };
    // With a logical height of 720, a point at y = 700 becomes world y = 20: only the axis is
    // flipped.
    _toWorld = [r, logicalSize](float x, float y) {
        Size frame = logicalSize();
        // Already in frame pixels when SDL letterboxes; raw window pixels if not.
        if (frame.height > 0) return Vec2(x, frame.height - y);
        return r->windowToWorld(static_cast<int>(x), static_cast<int>(y));
    };
    // Without a logical size fingers span the whole window, which gives the raw window pixels that
    // _toWorld then hands to windowToWorld.
    _space = [r, logicalSize] {
        Size frame = logicalSize();
        if (frame.width > 0) return frame;
        int w = 0, h = 0;
        SDL_GetWindowSize(SDL_RenderGetWindow(r->getSdlRenderer()), &w, &h);
        return Size(static_cast<float>(w), static_cast<float>(h));
    };
}

// Masked so that adding one can never overflow an int.
int SdlInput::touchIdForFinger(long long fingerId) { return static_cast<int>(fingerId & 0x3fffffff) + 1; }

SdlInput::Verdict SdlInput::handle(const SDL_Event& e, bool deliverInput) {
    switch (e.type) {
        case SDL_QUIT:
            return Verdict::Quit;
        case SDL_APP_WILLENTERBACKGROUND:
            return Verdict::Background;
        case SDL_APP_DIDENTERFOREGROUND:
            return Verdict::Foreground;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) return Verdict::Background;
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) return Verdict::Foreground;
            return Verdict::None;
        default:
            break;
    }
    // F11 is handled below this point too, so ToggleFullscreen is not returned while input is held
    // back.
    if (!deliverInput) return Verdict::None;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also make mouse events out of touches, marked SDL_TOUCH_MOUSEID. They are
            // dropped because the finger's own event arrives as well and would press a second
            // time.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !_events.isTouchDown(0))
                _events.touchBegan(0, _toWorld(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if ((e.motion.state & SDL_BUTTON_LMASK) && e.motion.which != SDL_TOUCH_MOUSEID && _events.isTouchDown(0))
                _events.touchMoved(0, _toWorld(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release whose press never reached the dispatcher, such as one made while delivery
            // was off, ends here.
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && _events.isTouchDown(0))
                _events.touchEnded(0, _toWorld(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come in 0..1 across the event space.
            Size win = _space();
            Vec2 p = _toWorld(e.tfinger.x * win.width, e.tfinger.y * win.height);
            // Ids start at 1, which keeps fingers apart from the mouse's touch 0: finger 0 becomes
            // touch 1.
            int id = touchIdForFinger(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN && !_events.isTouchDown(id)) _events.touchBegan(id, p);
            if (e.type == SDL_FINGERMOTION && _events.isTouchDown(id)) _events.touchMoved(id, p);
            if (e.type == SDL_FINGERUP && _events.isTouchDown(id)) _events.touchEnded(id, p);
            break;
        }
        case SDL_KEYDOWN:
            // A held key makes SDL repeat the key-down. Skipping the repeats gives one press per
            // hold and keeps F11 from toggling back and forth.
            if (e.key.repeat) break;
            if (isBackKey(e.key.keysym.sym)) _events.keyPressed(KeyCode::KEY_BACK);
            if (e.key.keysym.sym == SDLK_F11) return Verdict::ToggleFullscreen;
            break;
        case SDL_KEYUP:
            if (isBackKey(e.key.keysym.sym)) _events.keyReleased(KeyCode::KEY_BACK);
            break;
        default:
            break;
    }
    return Verdict::None;
}

}  // namespace engine
