#include "engine/platform/Application.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/FileUtils.h"
#include "engine/text/Language.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/ApplicationDelegate.h"
#include "engine/platform/ScriptSession.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

Application* g_running = nullptr;

// One window for the whole process, reused by every run in it. Destroying
// the last GL window unloads the GL driver, and what the driver had allocated
// would then look like leaks with no name to tell them by; the process's end
// frees it all anyway.
SDL_Window*& keptWindow() {
    static SDL_Window* w = nullptr;
    return w;
}

void sleepFor(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace

Application::Application(std::string title, LaunchOptions options)
    : _title(std::move(title)),
      _options(std::move(options)),
      _frame(static_cast<float>(_options.frameWidth), static_cast<float>(_options.frameHeight)) {}

Application::~Application() { close(); }

Application* Application::getInstance() { return g_running; }

std::string Application::findAssetRoot(const std::string& given, const std::string& exeDir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!given.empty()) return fs::is_directory(given, ec) ? given : std::string();
    for (fs::path p : {fs::path(exeDir) / "assets", fs::path(exeDir) / ".." / "share" / "menagerie" / "assets"})
        if (fs::is_directory(p, ec)) return p.lexically_normal().string();
    return "";
}

bool Application::open(std::string& reason) {
    const bool headless = _options.isHeadless();
    if (headless) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // A finger is a touch and the mouse is touch 0; neither should pretend to be the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("could not start SDL: ") + SDL_GetError();
        return false;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL | (headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (_options.fullscreen) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0)
            _frame = Size(static_cast<float>(mode.w), static_cast<float>(mode.h));
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int w = static_cast<int>(_frame.width), h = static_cast<int>(_frame.height);
    SDL_Window*& kept = keptWindow();
    if (kept) {
        SDL_SetWindowFullscreen(kept, 0);
        SDL_SetWindowTitle(kept, _title.c_str());
        SDL_SetWindowSize(kept, w, h);
        if (_options.fullscreen) SDL_SetWindowFullscreen(kept, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!headless) SDL_ShowWindow(kept);
    } else {
        SdlRenderer::prepareWindowPixels();
        kept = SDL_CreateWindow(_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!kept)
            kept = SDL_CreateWindow(_title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    flags & ~static_cast<Uint32>(SDL_WINDOW_OPENGL));
    }
    _window = kept;
    if (!_window) {
        reason = std::string("could not open the window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_window, 320, 240);
    // Real-time play follows the display; virtual time must not wait for it.
    _renderer = SdlRenderer::create(_window, w, h, !_options.usesVirtualTime());
    if (!_renderer) {
        reason = "could not draw into the window";
        return false;
    }

    Director* d = Director::getInstance();
    // Touches come back through the renderer's letterbox, so they follow a resize.
    _input = std::make_unique<SdlInput>(*d->getEventDispatcher(), *_renderer);
    d->setWinSize(_frame);
    d->setRenderer(_renderer.get());
    if (_options.usesVirtualTime()) {
        _virtualClock = std::make_shared<VirtualClock>();
        d->setClock(_virtualClock);
    } else {
        d->setClock(std::make_shared<RealClock>());
    }
    AudioEngine::setInstance(AudioEngine::createDeferred(headless));
    _soundOpened = headless;

    char* base = SDL_GetBasePath();
    std::string exeDir = base ? base : ".";
    SDL_free(base);
    std::string root = findAssetRoot(_options.assets, exeDir);
    if (root.empty()) {
        if (!_options.assets.empty()) {
            reason = "no asset folder at " + _options.assets;
            return false;
        }
        std::fprintf(stderr, "menagerie: no assets next to the program; pass --assets DIR\n");
    } else {
        FileUtils::getInstance().setAssetRoot(root);
    }
    // The catalogues are built into the asset tree, next to the pictures.
    Language::use(_options.lang.empty() ? Language::fromEnvironment() : _options.lang,
                  root.empty() ? std::string() : root + "/locale");
    if (!_options.dataDir.empty()) KeyValueStore::getInstance().setDirectory(_options.dataDir);
    if (!_iconPicture.empty()) applyIcon();
    return true;
}

void Application::setWindowTitle(const std::string& title) {
    _title = title;
    if (_window) SDL_SetWindowTitle(_window, _title.c_str());
}

bool Application::setWindowIcon(const std::string& picture) {
    _iconPicture = picture;
    return !_window || applyIcon();
}

bool Application::applyIcon() {
    Image* img = Image::createWithFile(_iconPicture);
    if (!img) {
        std::fprintf(stderr, "menagerie: no window icon at %s\n", _iconPicture.c_str());
        return false;
    }
    // SDL copies the pixels into the window's own icon.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(img->getData(), img->getWidth(), img->getHeight(), 32,
                                                              img->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "menagerie: could not make the window icon: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
    _icon = img;
    return true;
}

std::string Application::windowTitle() const {
    if (!_window) return _title;
    const char* t = SDL_GetWindowTitle(_window);
    return t ? t : "";
}

void Application::close() {
    if (g_running == this) g_running = nullptr;
    Director* d = Director::getInstance();
    if (_renderer) {
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        AutoreleasePool::getInstance().drain();
        TextureCache::getInstance().removeAllTextures();
        if (d->getRenderer() == _renderer.get()) d->setRenderer(nullptr);
        _input.reset();
        _renderer.reset();
        AudioEngine::setInstance(nullptr);
    }
    // The window and SDL stay for the life of the process (see keptWindow).
    if (_window) SDL_HideWindow(_window);
    _window = nullptr;
}

int Application::run(ApplicationDelegate& delegate) {
    std::string reason;
    if (!open(reason)) {
        std::fprintf(stderr, "menagerie: %s\n", reason.c_str());
        close();
        return 2;
    }
    g_running = this;
    _delegate = &delegate;
    _quit = false;
    int status = 0;
    if (!delegate.applicationDidFinishLaunching()) {
        std::fprintf(stderr, "menagerie: the game did not start\n");
        status = 1;
    } else if (!_options.script.empty()) {
        ScriptSession session(*this, [this] {
            pumpEvents(false);
            if (!_options.isHeadless()) drawFrame();
        });
        status = _options.script == "-" ? session.runInteractive(0, std::cout)
                                         : session.runFile(_options.script, std::cout, std::cerr);
    } else if (_options.isHeadless()) {
        status = runHeadless();
    } else {
        status = runWindowed();
    }
    _delegate = nullptr;
    close();
    return status;
}

int Application::runWindowed() {
    Director* d = Director::getInstance();
    Clock& clock = d->getClock();
    double last = clock.now();
    double deadline = last;
    while (!_quit) {
        pumpEvents(true);
        if (_quit) break;
        if (_background) {
            // Nothing to draw while hidden; wake up for the next event.
            SDL_WaitEventTimeout(nullptr, 100);
            last = deadline = clock.now();
            continue;
        }
        double now = clock.now();
        d->tick(std::clamp(now - last, 0.0, kMaxFrameStep));
        last = now;
        drawFrame();
        // Keep to the game's frame interval; after a long stall start afresh
        // instead of rushing to catch up.
        double interval = d->getAnimationInterval() > 0 ? d->getAnimationInterval() : 1.0 / 60;
        deadline += interval;
        double spare = deadline - clock.now();
        if (spare < -interval) deadline = clock.now();
        sleepFor(spare);
    }
    return 0;
}

int Application::runHeadless() {
    while (!_quit) advanceFrame();
    return 0;
}

void Application::advanceFrame() {
    const bool shown = !_options.isHeadless();
    auto started = std::chrono::steady_clock::now();
    pumpEvents(false);
    _virtualClock->advance(kVirtualFrame);
    Director::getInstance()->tick(kVirtualFrame);
    if (shown || _options.renderEveryFrame) drawFrame();
    // A script in a visible window plays at the speed a person can follow.
    if (shown)
        sleepFor(kVirtualFrame - std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
}

bool Application::saveFrame(const std::string& pngPath, std::string& reason) {
    if (!_renderer) {
        reason = "nothing to draw with";
        return false;
    }
    // Read before the frame is shown: a window may drop its pixels then.
    _renderer->beginFrame({0, 0, 0, 255});
    Director::getInstance()->render(_renderer.get());
    Image* picture = _renderer->readFrame();
    _renderer->endFrame();
    if (!picture) {
        reason = std::string("could not read the frame back: ") + SDL_GetError();
        return false;
    }
    if (!picture->saveToFile(pngPath)) {
        reason = "could not write " + pngPath;
        return false;
    }
    return true;
}

void Application::drawFrame() {
    if (!_renderer) return;
    _renderer->beginFrame({0, 0, 0, 255});
    Director::getInstance()->render(_renderer.get());
    _renderer->endFrame();
    // Played in virtual time nothing waits for the display, and unwaited
    // frames pile up in the driver.
    if (_options.usesVirtualTime()) _renderer->waitForFrame();
    if (!_soundOpened) {
        // The sound device opens once the first frame is on the screen: it
        // takes a good part of a start, and nobody hears the first frame.
        _soundOpened = true;
        logInfo("first frame shown");
        AudioEngine::openDeferredDevice();
    }
}

bool Application::isFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Application::setFullscreen(bool on) {
    // The frame keeps its size; the renderer letterboxes it into the screen.
    if (_window) SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void Application::pumpEvents(bool deliverInput) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, deliverInput);
}

void Application::handleEvent(const SDL_Event& e, bool deliverInput) {
    switch (_input->handle(e, deliverInput)) {
        case SdlInput::Verdict::Quit:
            _quit = true;
            break;
        case SdlInput::Verdict::Background:
            enterBackground();
            break;
        case SdlInput::Verdict::Foreground:
            enterForeground();
            break;
        case SdlInput::Verdict::ToggleFullscreen:
            setFullscreen(!isFullscreen());
            break;
        case SdlInput::Verdict::None:
            break;
    }
}

void Application::enterBackground() {
    if (_background) return;
    _background = true;
    // A finger that was down when the window went away never comes up.
    Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (_delegate) _delegate->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!_background) return;
    _background = false;
    if (_delegate) _delegate->applicationWillEnterForeground();
}

}  // namespace engine
