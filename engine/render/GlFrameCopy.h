#pragma once
// Copies pixels of a target texture straight onto the window with the
// driver's framebuffer blit, outside SDL's own drawing. On software GL an
// unscaled, unflipped, unclipped blit between pixels of one layout is a plain
// memory copy, far cheaper than drawing the texture. The texture must hold
// its rows as the window does (bottom row first), so it is drawn mirrored.
#include <string>

#include "engine/render/FrameDamage.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GlFrameCopy {
public:
    GlFrameCopy() = default;
    GlFrameCopy(const GlFrameCopy&) = delete;
    GlFrameCopy& operator=(const GlFrameCopy&) = delete;
    // Call while the renderer's GL context is still there.
    void release();

    // Whether blits may be had on this driver (none has failed yet).
    bool possible(const std::string& driver) const { return !_failed && driver == "opengl"; }
    // Whether blits can be had on this driver ("opengl" only) for this texture.
    bool prepare(SDL_Renderer* sdl, const std::string& driver, SDL_Texture* from);
    // Copies the box (y down, frame of the given height) from the prepared
    // texture onto the window, leaving every GL state SDL keeps as it was.
    // Anything SDL still holds is drawn first.
    void copy(SDL_Renderer* sdl, const PixelBox& box, int frameH);

private:
    struct Gl;
    Gl* _gl = nullptr;
    SDL_Texture* _from = nullptr;
    unsigned _fbo = 0;
    bool _failed = false;
};

}  // namespace engine
