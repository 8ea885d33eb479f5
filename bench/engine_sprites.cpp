// Frame time for 2,000 moving sprites (turned, scaled, translucent, four
// pictures) drawn off screen at 1024x768: once through the engine (scene visit
// + SdlRenderer) and once straight through SDL_RenderCopyEx, in one binary.
// Arg 0: pictures interleaved sprite by sprite; arg 1: grouped by picture.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/base/Node.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

// The direct run passes kW and kH as both logical size and flip height, so screen and sprite
// coordinates stay one to one. kSide is the edge of a square picture in pixels, before scaling.
constexpr int kW = 1024, kH = 768, kSprites = 2000, kPictures = 4, kSide = 64;

// Position and speed are in pixels and pixels per frame, angle and spin in degrees and degrees per
// frame. The position is the sprite's centre, with y counted upwards.
struct Mover {
    float x, y, vx, vy, angle, spin, scale;
    uint8_t alpha;
    int picture;
};

// The same motion for both runs: a fixed pseudo-random start.
std::vector<Mover> makeMovers(bool grouped) {
    std::vector<Mover> m(kSprites);
    unsigned seed = 12345;
    // Unsigned overflow wraps, so the sequence is the same on each call and both benchmarks get
    // equal movers. The result runs from 0 to 1, both ends included.
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < kSprites; ++i) {
        // Braces evaluate left to right, which fixes the field each draw goes to. Speeds span -4
        // to 4, scale 0.5 to 1.5, alpha 96 to 255. Grouped, sprites 0 to 499 take picture 0 and
        // 500 starts picture 1; otherwise the pictures go 0, 1, 2, 3, 0.
        m[i] = {rnd() * kW, rnd() * kH, (rnd() - 0.5f) * 8, (rnd() - 0.5f) * 8, rnd() * 360, (rnd() - 0.5f) * 6,
                0.5f + rnd(), static_cast<uint8_t>(96 + rnd() * 159),
                grouped ? i * kPictures / kSprites : i % kPictures};
    }
    return m;
}

void move(std::vector<Mover>& movers) {
    for (Mover& m : movers) {
        m.x += m.vx;
        m.y += m.vy;
        // The position is not clamped: at x 1023 with speed 3 a sprite reaches 1026, turns, and is
        // back at 1023 on the next frame.
        if (m.x < 0 || m.x > kW) m.vx = -m.vx;
        if (m.y < 0 || m.y > kH) m.vy = -m.vy;
        m.angle = std::fmod(m.angle + m.spin, 360.0f);
    }
}

// A soft disc with a stripe, so rotation and alpha edges both cost something.
Image* picture(int k) {
    Image* img = Image::create(kSide, kSide);
    const Color4B tones[kPictures] = {{240, 120, 60, 255}, {80, 200, 120, 255}, {90, 140, 250, 255},
                                      {250, 220, 80, 255}};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // The half pixel centres the disc between columns 31 and 32, so dx runs from -31.5 to
            // 31.5 and the stripe covers columns 28 to 35.
            float dx = x - kSide / 2.0f + 0.5f, dy = y - kSide / 2.0f + 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) / (kSide / 2.0f);
            if (d > 1) continue;
            Color4B c = tones[k];
            if (std::abs(dx) < 4) c = Color4B(255, 255, 255, 255);
            // Opaque up to three quarters of the radius, then fading to nothing at the rim: d =
            // 0.875 gives 127. Set after the stripe's colour, so the stripe fades too.
            c.a = static_cast<uint8_t>(255 * std::min(1.0f, (1 - d) * 4));
            img->setPixel(x, y, c);
        }
    return img;
}

struct Window {
    SDL_Window* window = nullptr;
    Window() {
        // Must come before SDL_Init, which picks the video driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_Init(SDL_INIT_VIDEO);
        SdlRenderer::prepareWindowPixels();
        window = SDL_CreateWindow("bench", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
    }
};

SDL_Window* sharedWindow() {
    // Built on the first call and shared by both benchmarks; nothing destroys the window between
    // runs.
    static Window w;
    return w.window;
}

// Waits for the GPU (or llvmpipe) to finish the frame.
void sync(SDL_Renderer* r) {
    uint32_t px;
    SDL_Rect one{0, 0, 1, 1};
    // Reading a pixel back forces the queued drawing to complete; without it the loops would time
    // little more than handing over commands.
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

void BM_EngineSprites(benchmark::State& state) {
    auto renderer = SdlRenderer::create(sharedWindow(), kW, kH);
    if (!renderer) {
        state.SkipWithError("no renderer");
        return;
    }
    Director::getInstance()->setRenderer(renderer.get());
    // Declared after the renderer, so textures and sprites are released before it on return.
    std::vector<RefPtr<Texture2D>> textures;
    for (int k = 0; k < kPictures; ++k) textures.emplace_back(Texture2D::createWithImage(picture(k)));
    std::vector<Mover> movers = makeMovers(state.range(0) != 0);
    RefPtr<Node> root(Node::create());
    std::vector<Sprite*> sprites;
    for (const Mover& m : movers) {
        Sprite* s = Sprite::createWithTexture(textures[m.picture].get());
        root->addChild(s);
        // Same order as movers: the frame loop pairs sprites[i] with movers[i].
        sprites.push_back(s);
    }
    for (auto _ : state) {
        move(movers);
        for (int i = 0; i < kSprites; ++i) {
            sprites[i]->setPosition(movers[i].x, movers[i].y);
            sprites[i]->setRotation(movers[i].angle);
            sprites[i]->setScale(movers[i].scale);
            sprites[i]->setOpacity(movers[i].alpha);
        }
        renderer->beginFrame(Color4B(40, 90, 60, 255));
        root->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
        renderer->endFrame();
        sync(renderer->getSdlRenderer());
    }
    // Read after the loop, so this is the last frame's count, not a sum.
    state.counters["batches"] = renderer->getFrameStats().batches;
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS"))
        renderer->readFrame()->saveToFile(std::string(dir) + "/engine_sprites_" + std::to_string(state.range(0)) + ".png");
    root->removeAllChildren();
    // The Director was given a plain pointer, which must not outlive the renderer.
    Director::getInstance()->setRenderer(nullptr);
    state.SetLabel(renderer->getDriverName());
}

void BM_DirectSdlSprites(benchmark::State& state) {
    // Naming a render driver turns SDL's batching off by default, so it is asked for explicitly.
    // Both hints are read when the renderer is created.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_Renderer* r = SDL_CreateRenderer(sharedWindow(), -1, SDL_RENDERER_ACCELERATED);
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    SDL_RenderSetLogicalSize(r, kW, kH);
    std::vector<SDL_Texture*> textures;
    for (int k = 0; k < kPictures; ++k) {
        RefPtr<Image> img(picture(k));
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        // SDL copies the pixels, so the image can go at the end of each pass.
        SDL_UpdateTexture(t, nullptr, img->getData(), kSide * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        textures.push_back(t);
    }
    std::vector<Mover> movers = makeMovers(state.range(0) != 0);
    for (auto _ : state) {
        move(movers);
        SDL_SetRenderDrawColor(r, 40, 90, 60, 255);
        SDL_RenderClear(r);
        for (const Mover& m : movers) {
            const float side = kSide * m.scale;
            // SDL wants the top left corner with y downwards: centre (100, 700) at scale 0.5 gives
            // side 32 and corner (84, 52).
            SDL_FRect dst{m.x - side / 2, (kH - m.y) - side / 2, side, side};
            // Alpha belongs to the texture, which many sprites share, so it is set again before
            // each copy.
            SDL_SetTextureAlphaMod(textures[m.picture], m.alpha);
            SDL_RenderCopyExF(r, textures[m.picture], nullptr, &dst, m.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderPresent(r);
        sync(r);
    }
    if (const char* dir = std::getenv("MENAGERIE_BENCH_SHOTS")) {
        // One more frame, read before it is shown.
        SDL_RenderClear(r);
        // No move here: the shot repeats the last timed frame's positions.
        for (const Mover& m : movers) {
            const float side = kSide * m.scale;
            SDL_FRect dst{m.x - side / 2, (kH - m.y) - side / 2, side, side};
            SDL_SetTextureAlphaMod(textures[m.picture], m.alpha);
            SDL_RenderCopyExF(r, textures[m.picture], nullptr, &dst, m.angle, nullptr, SDL_FLIP_NONE);
        }
        RefPtr<Image> shot(Image::create(kW, kH));
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, shot->getData(), kW * 4);
        shot->saveToFile(std::string(dir) + "/direct_sprites_" + std::to_string(state.range(0)) + ".png");
    }
    // Textures go first, since destroying the renderer frees those it still owns.
    for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
}

}  // namespace

BENCHMARK(BM_EngineSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DirectSdlSprites)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
