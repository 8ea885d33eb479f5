#pragma once
// What the program checks of the desktop before it opens a window.
#include <string>

namespace desktop {

// A display to open a window on: X11 or Wayland named in the environment and
// reachable, or a video driver asked for by name (SDL_VIDEODRIVER). False
// with a reason when there is none, rather than a game nobody can see.
// Starts SDL's video when it answers yes.
bool haveDisplay(std::string& reason);

// Sound libraries print their own complaints (ALSA, when there is no sound
// card); keep them off the terminal unless the run is verbose.
void quietSoundLibraries();

}  // namespace desktop
