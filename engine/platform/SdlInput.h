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

class SdlInput {
public:
    enum class Verdict { None, Quit, Background, Foreground, ToggleFullscreen };
    // Window pixel (y down) to world point; for fingers also the window's size.
    using ToWorld = std::function<Vec2(float x, float y)>;
    using WindowSize = std::function<Size()>;

    SdlInput(EventDispatcher& events, ToWorld toWorld, WindowSize windowSize);
    // With deliverInput false only the verdicts count (scripted runs play
    // nothing but the script).
    Verdict handle(const SDL_Event& e, bool deliverInput);

    static int touchIdForFinger(long long fingerId);

private:
    EventDispatcher& _events;
    ToWorld _toWorld;
    WindowSize _windowSize;
};

}  // namespace engine
