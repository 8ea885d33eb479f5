#pragma once
// The pause button every mini-game puts in its top-right corner.
#include <functional>

#include "engine/engine.h"

engine::Menu* addPauseButton(engine::Node* game, const char* picture, int z, std::function<void()> onPause);
