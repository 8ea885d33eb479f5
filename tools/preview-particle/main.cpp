// preview-particle: plays one particle effect off screen on virtual time and
// writes frames as PNGs, so effects can be tuned by eye without the game.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>

#include "PreviewOptions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AssetLog.h"
#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// The length of one game frame in seconds; the clock and the Director both advance by it.
constexpr double kFrame = 1.0 / 60;
// How long to keep watching after the last shot for the effect to end.
constexpr double kWatchFor = 10;

// A thin circle, dark on light backgrounds and light on dark ones.
Sprite* guideRing(float diameter, const Color4B& bg) {
    // The four extra pixels leave two on each side for the soft edge: a ring of 100 gets a 104
    // pixel image with its centre at 52.
    const int side = static_cast<int>(std::ceil(diameter)) + 4;
    // Light means that the three channels average more than 128.
    const bool light = bg.r + bg.g + bg.b > 3 * 128;
    const Color4B ink = light ? Color4B{0x4B, 0x2E, 0x39, 70} : Color4B{0xFF, 0xFF, 0xFF, 70};
    Image* img = Image::create(side, side);
    const float c = side * 0.5f, r = diameter * 0.5f;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's middle to the circle line. The ink fades over one pixel
            // either way: alpha 70 on the line, 35 at half a pixel, nothing from one pixel on.
            float d = std::abs(std::hypot(x + 0.5f - c, y + 0.5f - c) - r);
            if (d >= 1.0f) continue;
            Color4B p = ink;
            p.a = static_cast<uint8_t>(ink.a * (1.0f - d));
            img->setPixel(x, y, p);
        }
    return Sprite::createWithTexture(Texture2D::createWithImage(img));
}

// The walk through the path's points; the emitter starts on the first one.
ActionInterval* walk(const PreviewOptions& o, const Vec2& centre) {
    // Offsets are scaled like the effect itself: with the centre at (512, 384) and scale 2, the
    // offset (100, 0) becomes (712, 384).
    std::vector<Vec2> pts;
    for (const Vec2& p : o.path) pts.push_back(centre + p * o.scale);
    if (o.spline) return CardinalSplineTo::create(static_cast<float>(o.pathTime), pts, 0);
    std::vector<FiniteTimeAction*> legs;
    // Each leg gets the same time whatever its length, so the speed can change at a corner: three
    // points in 2 seconds make two legs of 1 second. The parser insists on two points, which keeps
    // the divisor above zero.
    const float leg = static_cast<float>(o.pathTime / static_cast<double>(pts.size() - 1));
    for (std::size_t i = 1; i < pts.size(); ++i) legs.push_back(MoveTo::create(leg, pts[i]));
    return Sequence::create(legs);
}

// What was seen of the first effect. Times are seconds on the virtual clock, and -1 means that it
// has not happened.
struct Watch {
    int peak = 0;
    double stoppedAt = -1, goneAt = -1;
};

// Plays the effect and writes the frames; 0 when all went well.
int play(const PreviewOptions& o, SdlRenderer* renderer) {
    Director* d = Director::getInstance();
    auto clock = std::make_shared<VirtualClock>();
    // Clock, renderer, window size and asset root are all set before the scene and its effects are
    // built on them.
    d->setClock(clock);
    d->setRenderer(renderer);
    d->setWinSize(Size(static_cast<float>(o.width), static_cast<float>(o.height)));
    FileUtils& files = FileUtils::getInstance();
    files.setAssetRoot(o.assets);
    files.resetSearchPaths();
    // Starts the count afresh, so the failures reported at the end belong to this preview.
    AssetLog::getInstance().clear();

    Scene* scene = Scene::create();
    d->runWithScene(scene);
    const Vec2 centre(o.width * 0.5f, o.height * 0.5f);
    if (!o.picture.empty()) {
        Sprite* s = Sprite::create(o.picture);
        if (!s) {
            std::fprintf(stderr, "preview-particle: no picture %s\n", o.picture.c_str());
            return 1;
        }
        s->setPosition(centre);
        s->setScale(o.scale);
        // The drawing order runs from the picture at -2 through the rings at -1 to the effects at
        // 1, whatever order they are added in.
        scene->addChild(s, -2);
    }
    for (float ring : o.rings) {
        Sprite* s = guideRing(ring * o.scale, o.background);
        s->setPosition(centre);
        scene->addChild(s, -1);
    }

    // The main effect goes first, because the loop keeps the first system as the one to measure.
    std::vector<std::string> names{o.plist};
    names.insert(names.end(), o.with.begin(), o.with.end());
    ParticleSystem* ps = nullptr;
    for (const std::string& name : names) {
        ParticleSystem* p = ParticleSystem::create(name);
        if (!p) {
            std::fprintf(stderr, "preview-particle: cannot load %s from %s (%zu asset failures)\n", name.c_str(),
                         o.assets.c_str(), AssetLog::getInstance().failureCount());
            return 1;
        }
        if (o.seed) p->setSeed(*o.seed);
        p->setPosition(o.path.empty() ? centre : centre + o.path.front() * o.scale);
        p->setScale(o.scale);
        scene->addChild(p, 1);
        if (!o.path.empty()) {
            // Built inside the loop, because each system needs an action of its own; a running
            // action belongs to one target.
            ActionInterval* a = walk(o, centre);
            p->runAction(o.loop ? static_cast<Action*>(RepeatForever::create(a)) : a);
        }
        if (!ps) ps = p;
    }
    // The effect can leave the scene when it has finished, and the scene's hold on it goes with
    // that. This reference keeps it readable for the counts below, until the release at the end.
    ps->retain();

    // Sorts positions instead of the times themselves: the clock only runs forward, while
    // outputFor needs the original index. Times 1 and 0.3 give the order 1, 0.
    std::vector<std::size_t> order(o.times.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return o.times[a] < o.times[b]; });

    Watch w;
    int failures = 0;
    // Called after every tick. The peak keeps growing, but the two times are set once, at the
    // first frame where the change shows, so they are exact to one frame.
    auto note = [&] {
        w.peak = std::max(w.peak, ps->getParticleCount());
        if (w.stoppedAt < 0 && !ps->isActive()) w.stoppedAt = clock->now();
        if (w.goneAt < 0 && !ps->getParent()) w.goneAt = clock->now();
    };
    note();
    const double last = o.times[order.back()];
    for (std::size_t i : order) {
        // Adding 1/60 over and over can land a hair below the wanted time; the small allowance
        // keeps that from costing an extra frame. Time 0 is drawn without any step.
        while (clock->now() + 1e-9 < o.times[i]) {
            clock->advance(kFrame);
            d->tick(kFrame);
            note();
        }
        renderer->beginFrame(o.background);
        d->render(renderer);
        renderer->endFrame();
        Image* frame = renderer->readFrame();
        std::string path = o.outputFor(i);
        if (!frame || !frame->saveToFile(path, false)) {
            std::fprintf(stderr, "preview-particle: cannot write %s\n", path.c_str());
            ++failures;
            // A picture that could not be written does not stop the later ones, but the exit code
            // becomes 1.
            continue;
        }
        std::printf("%s  t=%.2f s  particles=%d%s\n", path.c_str(), clock->now(), ps->getParticleCount(),
                    ps->getParent() ? "" : "  (removed)");
    }
    // Watch on to tell how long the effect lasts.
    while (w.goneAt < 0 && clock->now() < last + kWatchFor) {
        // Nothing is drawn in this part; the effect is only stepped until it leaves the scene or
        // the time allowed runs out.
        clock->advance(kFrame);
        d->tick(kFrame);
        note();
    }
    std::printf("%s: peak %d particles (pool %d); ", o.plist.c_str(), w.peak, ps->getTotalParticles());
    // Three outcomes: no end of emission seen, emission ended with the effect still in the scene,
    // or both seen.
    if (w.stoppedAt < 0)
        std::printf("still emitting after %.1f s (endless)\n", clock->now());
    else if (w.goneAt < 0)
        std::printf("emission ended at %.2f s, still on screen after %.1f s\n", w.stoppedAt, clock->now());
    else
        std::printf("emission ended at %.2f s, gone at %.2f s\n", w.stoppedAt, w.goneAt);
    if (std::size_t n = AssetLog::getInstance().failureCount()) {
        std::fprintf(stderr, "preview-particle: %zu asset failures\n", n);
        ++failures;
    }

    // Pairs with the retain above, after the last use of ps.
    ps->release();
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    PreviewOptions o;
    if (std::string err = o.parse(argc, argv); !err.empty()) {
        // Requested help goes to stdout with exit code 0; a mistake prints its message and the
        // usage to stderr and exits with 2.
        if (err != "help") std::fprintf(stderr, "preview-particle: %s\n", err.c_str());
        std::fputs(PreviewOptions::usage(), err == "help" ? stdout : stderr);
        return err == "help" ? 0 : 2;
    }
    if (o.assets.empty()) o.assets = MENAGERIE_PREVIEW_ASSETS;

    // The last argument 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "preview-particle: no video: %s\n", SDL_GetError());
        return 1;
    }
    // The window is left open to the end: closing the last GL window unloads
    // the driver, whose allocations would then read as leaks.
    SdlRenderer::prepareWindowPixels();
    // Hidden, because the result is read back from the renderer and nobody looks at the window.
    SDL_Window* window = SDL_CreateWindow("preview", 0, 0, o.width, o.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    std::unique_ptr<SdlRenderer> renderer = window ? SdlRenderer::create(window, o.width, o.height) : nullptr;
    int rc = 1;
    if (renderer)
        rc = play(o, renderer.get());
    else
        std::fprintf(stderr, "preview-particle: no renderer: %s\n", SDL_GetError());

    Director* d = Director::getInstance();
    // Teardown runs from users to owner: the Director lets go of the scene and the renderer, then
    // the cached textures and pooled objects go while the renderer still exists.
    d->reset();
    d->setRenderer(nullptr);
    TextureCache::getInstance().removeAllTextures();
    AutoreleasePool::getInstance().drain();
    renderer.reset();
    // Drains once more for objects that were put into the pool while the renderer was being
    // destroyed.
    AutoreleasePool::getInstance().drain();
    return rc;
}
