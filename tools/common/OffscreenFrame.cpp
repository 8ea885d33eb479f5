/*
 * Runs the engine's Director in a hidden window, on a virtual clock that moves only in step, and
 * writes single frames to image files. create builds the window, renderer, clock, search paths and
 * running scene; step then advances the game, and save draws its present state without moving
 * time. The Director, file lookup and texture cache are shared by the whole process, so only one
 * frame should be alive at a time.
 */
#include "tools/common/OffscreenFrame.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>

namespace tools {

using namespace engine;

std::unique_ptr<OffscreenFrame> OffscreenFrame::create(int width, int height, const std::string& assetRoot) {
    // Never open a window on the desktop: draw through EGL, off screen.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "cannot start SDL video: %s\n", SDL_GetError());
        return nullptr;
    }
    // From here on, an early return runs the destructor, which copes with a renderer that was
    // never made.
    std::unique_ptr<OffscreenFrame> f(new OffscreenFrame());
    // Must precede SDL_CreateWindow, which fixes the window's pixel format.
    SdlRenderer::prepareWindowPixels();
    f->_window = SDL_CreateWindow("menagerie tool", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!f->_window) {
        std::fprintf(stderr, "cannot make an off-screen window: %s\n", SDL_GetError());
        return nullptr;
    }
    f->_renderer = SdlRenderer::create(f->_window, width, height);
    if (!f->_renderer) {
        std::fprintf(stderr, "cannot make a renderer: %s\n", SDL_GetError());
        return nullptr;
    }
    Director* d = Director::getInstance();
    d->setRenderer(f->_renderer.get());
    d->setWinSize(Size(static_cast<float>(width), static_cast<float>(height)));
    f->_clock = std::make_shared<VirtualClock>();
    d->setClock(f->_clock);
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(assetRoot);
    files.resetSearchPaths();
    for (const char* sp : {"common", "sound", "particle"}) files.addSearchPath(sp);
    f->_scene = Scene::create();
    d->runWithScene(f->_scene);
    return f;
}

OffscreenFrame::~OffscreenFrame() {
    Director* d = Director::getInstance();
    // The scene, textures and pooled objects are let go while the renderer still exists, and the
    // Director forgets its pointer before the renderer is destroyed.
    d->reset();
    d->setRenderer(nullptr);
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().drain();
    _renderer.reset();
    // The window stays until the process ends: closing the last GL window
    // unloads Mesa's driver, whose allocations would then read as leaks.
}

void OffscreenFrame::step(int frames) {
    constexpr double kFrame = 1.0 / 60;
    for (int i = 0; i < frames; ++i) {
        // The clock moves first, so code run by the tick reads the new time; step(30) covers half
        // a second.
        _clock->advance(kFrame);
        Director::getInstance()->tick(kFrame);
    }
}

bool OffscreenFrame::save(const std::string& path, const Color4B& background) {
    _renderer->beginFrame(background);
    Director::getInstance()->render(_renderer.get());
    _renderer->endFrame();
    Image* img = _renderer->readFrame();
    if (!img || !img->saveToFile(path)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool parseWindowSize(const std::string& s, int* w, int* h) {
    int a = 0, b = 0;
    char x = 0, rest = 0;
    // Exactly three matches means nothing follows the height: "640x480" gives 3, "640x" gives 2
    // and "640x480p" gives 4. On failure, w and h stay untouched.
    if (std::sscanf(s.c_str(), "%d%c%d%c", &a, &x, &b, &rest) != 3 || (x != 'x' && x != 'X')) return false;
    if (a <= 0 || b <= 0 || a > 8192 || b > 8192) return false;
    *w = a;
    *h = b;
    return true;
}

}  // namespace tools
