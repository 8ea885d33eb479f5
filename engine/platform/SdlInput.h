#pragma once
// Turns SDL's events into the game's: the left mouse button is touch 0,
// fingers are touches SDL id + 1, Escape, Backspace and the AC back button
// are the back key. Window-level events come back as a verdict for the
// program to act on.
#include <functional>

#include "engine/base/Geometry.h"

union SDL_Event;

namespace engine {

class EventDispatcher;
class SdlRenderer;

class SdlInput {
public:
    enum class Verdict { None, Quit, Background, Foreground, ToggleFullscreen };
    // A mouse event's point (y down) to a world point.
    using ToWorld = std::function<Vec2(float x, float y)>;
    // The size that fingers' 0..1 positions span, in the mouse's units.
    using EventSpace = std::function<Size()>;

    SdlInput(EventDispatcher& events, ToWorld toWorld, EventSpace space);
    // Events aimed at the renderer's window. SDL's renderer rescales mouse
    // and finger events into its letterboxed frame itself, so mapping them
    // through windowToWorld as well would letterbox them twice.
    SdlInput(EventDispatcher& events, const SdlRenderer& renderer);
    // With deliverInput false only the verdicts count (scripted runs play
    // nothing but the script).
    Verdict handle(const SDL_Event& e, bool deliverInput);

    static int touchIdForFinger(long long fingerId);

private:
    EventDispatcher& _events;
    ToWorld _toWorld;
    EventSpace _space;
};

}  // namespace engine
