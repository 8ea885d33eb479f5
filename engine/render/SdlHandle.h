#pragma once
// The renderer's own record of a texture, shared by its source files.
#include <cstdint>

#include "engine/render/SdlRenderer.h"

namespace engine {

// What a Texture2D holds on our side.
struct SdlRenderer::Handle {
    SDL_Texture* sdl;
    SdlRenderer* owner;
    Texture2D* texture;
    int w, h;
    bool opaque;  // every pixel of the last upload has full alpha
    bool nearest;  // the texture's filtering as last set
    // Texel columns [x0, x1) and rows [y0, y1), from the top, outside which
    // nothing shows even through smooth filtering: the pixels that are not
    // clear, one texel wider all round. Empty when the picture is all clear.
    int x0, y0, x1, y1;
    // Bumps whenever the pixels may have changed: each upload, each time
    // it is drawn into as a target.
    uint64_t serial;

    static uint64_t nextSerial() {
        static uint64_t last = 0;
        return ++last;
    }
};

}  // namespace engine
