// SDL's OpenGL renderer compiles a shader program for every texture format
// it knows when it starts, the video formats' (YUV and NV12/NV21, eleven of
// them) among them. The game only ever makes RGBA pictures, so those
// programs are never selected, yet Mesa keeps each one compiled (about
// 2.4 MB of heap on llvmpipe). They are found by what they do, not by their
// numbers: a video program's fragment shader reads a second picture plane.
#include "engine/render/SdlRenderer.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace engine {

namespace {

using IsProgram = unsigned char (*)(unsigned);
using AttachedShaders = void (*)(unsigned program, int most, int* count, unsigned* shaders);
using ShaderSource = void (*)(unsigned shader, int most, int* length, char* text);
using DetachShader = void (*)(unsigned program, unsigned shader);
using DeleteObject = void (*)(unsigned name);

template <class F>
F glFunction(const char* name) {
    return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

}  // namespace

int SdlRenderer::dropVideoPrograms() {
    if (_driver != "opengl" || !SDL_GL_GetCurrentContext()) return 0;
    auto isProgram = glFunction<IsProgram>("glIsProgram");
    auto attached = glFunction<AttachedShaders>("glGetAttachedShaders");
    auto source = glFunction<ShaderSource>("glGetShaderSource");
    auto detach = glFunction<DetachShader>("glDetachShader");
    auto deleteShader = glFunction<DeleteObject>("glDeleteShader");
    auto deleteProgram = glFunction<DeleteObject>("glDeleteProgram");
    if (!isProgram || !attached || !source || !detach || !deleteShader || !deleteProgram) return 0;
    // Names come from a counter that started with this context; SDL's
    // programs and their shaders are all it has made so far.
    constexpr unsigned kNames = 256;
    int dropped = 0;
    std::string text(16384, '\0');
    for (unsigned p = 1; p < kNames; ++p) {
        if (!isProgram(p)) continue;
        unsigned shaders[4];
        int count = 0;
        attached(p, 4, &count, shaders);
        bool video = false;
        for (int i = 0; i < count && !video; ++i) {
            int length = 0;
            source(shaders[i], static_cast<int>(text.size()), &length, text.data());
            video = std::strstr(text.c_str(), "uniform sampler2D tex1") != nullptr;
        }
        if (!video) continue;
        for (int i = 0; i < count; ++i) {
            detach(p, shaders[i]);
            deleteShader(shaders[i]);
        }
        deleteProgram(p);
        ++dropped;
    }
    return dropped;
}

}  // namespace engine
