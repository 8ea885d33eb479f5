/*
 * Blits read from a private framebuffer object that has the source texture attached as its colour.
 * prepare() loads the GL functions, finds the texture's GL name and attaches it; copy() then blits
 * into whatever draw framebuffer is bound. copy() checks nothing, so call it only after prepare()
 * has returned true. A failure in prepare() sets _failed, which release() does not clear, so later
 * calls are refused.
 */
#include "engine/render/GlFrameCopy.h"

#include <SDL2/SDL.h>

#include <type_traits>

namespace engine {

namespace {

// Values of GL's own enums, written out because no GL header is included.
constexpr unsigned kFramebuffer = 0x8D40, kReadFramebuffer = 0x8CA8, kDrawFramebuffer = 0x8CA9;
constexpr unsigned kReadBinding = 0x8CAA, kDrawBinding = 0x8CA6, kColour0 = 0x8CE0, kTexture2D = 0x0DE1;
constexpr unsigned kTextureBinding = 0x8069, kScissorTest = 0x0C11, kColourBit = 0x4000, kNearest = 0x2600;
constexpr unsigned kComplete = 0x8CD5;

}  // namespace

struct GlFrameCopy::Gl {
    void (*getIntegerv)(unsigned, int*);
    unsigned char (*isEnabled)(unsigned);
    void (*enable)(unsigned);
    void (*disable)(unsigned);
    void (*genFramebuffers)(int, unsigned*);
    void (*deleteFramebuffers)(int, const unsigned*);
    void (*bindFramebuffer)(unsigned, unsigned);
    void (*framebufferTexture2D)(unsigned, unsigned, unsigned, unsigned, int);
    unsigned (*checkFramebufferStatus)(unsigned);
    void (*blitFramebuffer)(int, int, int, int, int, int, int, int, unsigned, unsigned);

    bool load() {
        auto get = [](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(SDL_GL_GetProcAddress(name));
            return fn != nullptr;
        };
        // The chain stops at the first function that is not found, since a blit needs them all.
        return get(getIntegerv, "glGetIntegerv") && get(isEnabled, "glIsEnabled") && get(enable, "glEnable") &&
               get(disable, "glDisable") && get(genFramebuffers, "glGenFramebuffers") &&
               get(deleteFramebuffers, "glDeleteFramebuffers") && get(bindFramebuffer, "glBindFramebuffer") &&
               get(framebufferTexture2D, "glFramebufferTexture2D") &&
               get(checkFramebufferStatus, "glCheckFramebufferStatus") && get(blitFramebuffer, "glBlitFramebuffer");
    }
};

// _fbo is non-zero only after every function was loaded, so a half-filled table is not called
// through. prepare() knows a texture by its address, so clearing _from makes it attach again even
// if a new texture lands at the old address.
void GlFrameCopy::release() {
    if (_gl && _fbo) _gl->deleteFramebuffers(1, &_fbo);
    delete _gl;
    _gl = nullptr;
    _fbo = 0;
    _from = nullptr;
}

bool GlFrameCopy::prepare(SDL_Renderer* sdl, const std::string& driver, SDL_Texture* from) {
    if (_failed || driver != "opengl" || !from) return false;
    if (_from == from && _fbo) return true;
    if (!_gl) {
        _gl = new Gl{};
        if (!_gl->load()) {
            _failed = true;
            return false;
        }
    }
    // SDL queues its drawing; the queue is sent before the bindings change beneath it.
    SDL_RenderFlush(sdl);
    // The texture is bound only to ask GL which name is bound, which is the name the framebuffer
    // needs.
    if (SDL_GL_BindTexture(from, nullptr, nullptr) != 0) return _failed = true, false;
    int name = 0;
    _gl->getIntegerv(kTextureBinding, &name);
    SDL_GL_UnbindTexture(from);
    // Binding kFramebuffer below replaces both the read and the draw binding, so both are saved,
    // and both are put back before a failure is reported.
    int read = 0, draw = 0;
    _gl->getIntegerv(kReadBinding, &read);
    _gl->getIntegerv(kDrawBinding, &draw);
    if (!_fbo) _gl->genFramebuffers(1, &_fbo);
    _gl->bindFramebuffer(kFramebuffer, _fbo);
    _gl->framebufferTexture2D(kFramebuffer, kColour0, kTexture2D, static_cast<unsigned>(name), 0);
    const bool complete = name != 0 && _gl->checkFramebufferStatus(kFramebuffer) == kComplete;
    _gl->bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
    _gl->bindFramebuffer(kDrawFramebuffer, static_cast<unsigned>(draw));
    if (!complete) return _failed = true, false;
    _from = from;
    return true;
}

void GlFrameCopy::copy(SDL_Renderer* sdl, const PixelBox& box, int frameH) {
    SDL_RenderFlush(sdl);
    int read = 0;
    _gl->getIntegerv(kReadBinding, &read);
    const bool scissor = _gl->isEnabled(kScissorTest) != 0;
    // The scissor test would cut a blit down to the current clip.
    if (scissor) _gl->disable(kScissorTest);
    _gl->bindFramebuffer(kReadFramebuffer, _fbo);
    // GL counts rows from the bottom: in a frame 720 high, rows 100 to 150 become 570 to 620.
    // Source and destination are the same rectangle, so nothing is scaled or flipped.
    const int y0 = frameH - box.y1, y1 = frameH - box.y0;
    _gl->blitFramebuffer(box.x0, y0, box.x1, y1, box.x0, y0, box.x1, y1, kColourBit, kNearest);
    _gl->bindFramebuffer(kReadFramebuffer, static_cast<unsigned>(read));
    if (scissor) _gl->enable(kScissorTest);
}

}  // namespace engine
