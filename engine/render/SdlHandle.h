#pragma once
// The renderer's own record of a texture, shared by its source files.
#include <SDL2/SDL.h>

#include <cstdint>

#include "engine/render/Premultiply.h"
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
    unsigned drawnIn = 0;  // the renderer's frame number when last drawn
    // Texels all of full alpha (OpaqueCore.h), from the last whole upload of
    // a file's or painted picture; empty when unknown.
    PixelBox core;

    static uint64_t nextSerial() {
        static uint64_t last = 0;
        return ++last;
    }
};

// Over what is there, the picture's colours already times their alpha.
inline SDL_BlendMode premultipliedBlend() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

// A vertex as SDL takes it: y down from the top of a target `h` high, its
// colour times its alpha (the blend modes are premultiplied).
inline SDL_Vertex sdlVertex(const Vertex& v, float h) {
    const uint8_t a = v.color.a;
    return SDL_Vertex{{v.x, h - v.y},
                      {timesAlpha(v.color.r, a), timesAlpha(v.color.g, a), timesAlpha(v.color.b, a), a},
                      {v.u, v.v}};
}

}  // namespace engine
