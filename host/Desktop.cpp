#include "host/Desktop.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdlib>

namespace desktop {

namespace {
bool named(const char* var) {
    const char* v = std::getenv(var);
    return v && *v;
}

// ALSA's error handler type: (file, line, function, err, format, ...).
void ignoreAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

bool haveDisplay(std::string& reason) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!named("DISPLAY") && !named("WAYLAND_DISPLAY") && !named("SDL_VIDEODRIVER")) {
        reason = "no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                 "start it from a desktop, or use --headless to play without a window";
        return false;
    }
    // A display that is named but not there: SDL would quietly fall back to
    // drawing off screen, and the game would play to nobody.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("could not open the display (") + SDL_GetError() + "); use --headless to play without a window";
        SDL_Quit();
        return false;
    }
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_Quit();
        const char* display = std::getenv("DISPLAY");
        reason = std::string("could not open the display ") + (display && *display ? display : "named in WAYLAND_DISPLAY") +
                 "; use --headless to play without a window";
        return false;
    }
    return true;
}

void quietSoundLibraries() {
    // Loaded only to silence it; SDL loads the same library for sound.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignoreAlsa);
    // Kept loaded for the life of the process, so the handler stays in place.
}

}  // namespace desktop
