// Painting a giraffe's spots: the brush copying a pattern into a 512x512
// picture along the finger, and showing it. Run under `taskset -c 0,1` for a
// 2-core machine.
//
//   BM_PaintStep           one step, radius 50, a 100-pixel interpolated move
//   BM_CopyChangedRows     the floor: memcpy of just the pixels that step changes
//   BM_PaintFingerPath     one move of a long, winding stroke (per move)
//   BM_Refresh*            a frame on software GL after a step, sending the
//                          whole picture or only the changed part, and none
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"
#include "paint/DrawManager.h"

using namespace engine;

namespace {

constexpr int kSide = 512;
constexpr int kRadius = 50;

struct Pictures {
    std::string plain, pattern;
};

// A plain spot picture and a patterned one, written once per run.
const Pictures& pictures() {
    static const Pictures p = [] {
        Pictures out{"/tmp/menagerie-bench-paint-plain.png", "/tmp/menagerie-bench-paint-pattern.png"};
        Image* a = Image::create(kSide, kSide);
        a->fill({248, 220, 148, 255});
        a->saveToFile(out.plain);
        Image* b = Image::create(kSide, kSide);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                b->setPixel(x, y, ((x / 32 + y / 32) % 2) ? Color4B{204, 142, 85, 255} : Color4B{168, 110, 62, 255});
        b->saveToFile(out.pattern);
        return out;
    }();
    return p;
}

Sprite* spotSprite() {
    Sprite* s = Sprite::create(pictures().plain);
    s->retain();
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(0, 0);
    return s;
}

// The moves of the step benchmarks: 100 pixels, by direction.
Vec2 moveFor(int64_t direction) {
    switch (direction) {
        case 1: return {71, 71};   // diagonal
        case 2: return {0, 100};   // straight up
        default: return {100, 0};  // sideways
    }
}
const char* nameFor(int64_t direction) {
    switch (direction) {
        case 1: return "diagonal";
        case 2: return "straight up";
        default: return "sideways";
    }
}

void paintStep(DrawManager* dm, Sprite* s, Vec2 from, Vec2 to) {
    dm->onDrawBegan(from);
    dm->drawImage(s, to, pictures().plain, pictures().pattern, DRAWTYPE_COPY, kRadius, true);
}

}  // namespace

static void BM_PaintStep(benchmark::State& state) {
    DrawManager* dm = DrawManager::getInstance();
    dm->reset();
    Sprite* s = spotSprite();
    const Vec2 from(200, 200), to = from + moveFor(state.range(0));
    bool back = false;
    for (auto _ : state) {
        // To and fro, so every step paints the same amount.
        if (back) paintStep(dm, s, to, from);
        else paintStep(dm, s, from, to);
        back = !back;
    }
    benchmark::DoNotOptimize(dm->getInitImageIcon(pictures().plain)->getData());
    state.SetLabel(nameFor(state.range(0)));
    s->release();
}
BENCHMARK(BM_PaintStep)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Each pixel the same step changes, copied once, row by row.
static void BM_CopyChangedRows(benchmark::State& state) {
    DrawManager* dm = DrawManager::getInstance();
    dm->reset();
    Sprite* s = spotSprite();
    // Which pixels one step changes: paint it on a fresh picture and compare.
    Image* file = TextureCache::getInstance().addImage(pictures().plain)->getImage();
    const Vec2 from(200, 200);
    paintStep(dm, s, from, from + moveFor(state.range(0)));
    Image* painted = dm->getInitImageIcon(pictures().plain);
    struct Run {
        std::size_t at, bytes;
    };
    std::vector<Run> runs;
    std::size_t pixels = 0;
    for (int y = 0; y < kSide; ++y) {
        int x0 = -1, x1 = -1;
        for (int x = 0; x < kSide; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * kSide + x) * 4;
            if (std::memcmp(painted->getData() + i, file->getData() + i, 4) != 0) {
                if (x0 < 0) x0 = x;
                x1 = x;
            }
        }
        if (x0 < 0) continue;
        runs.push_back({(static_cast<std::size_t>(y) * kSide + x0) * 4, static_cast<std::size_t>(x1 - x0 + 1) * 4});
        pixels += static_cast<std::size_t>(x1 - x0 + 1);
    }
    std::vector<uint8_t> src(file->getData(), file->getData() + file->getDataLen()), dst(src.size());
    for (auto _ : state) {
        for (const Run& r : runs) std::memcpy(dst.data() + r.at, src.data() + r.at, r.bytes);
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] = static_cast<double>(pixels);
    state.SetLabel(nameFor(state.range(0)));
    s->release();
}
BENCHMARK(BM_CopyChangedRows)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A long stroke winding over the whole picture, at the speeds a child's
// finger goes: from a few pixels a move to forty. Timed per move.
static void BM_PaintFingerPath(benchmark::State& state) {
    DrawManager* dm = DrawManager::getInstance();
    dm->reset();
    Sprite* s = spotSprite();
    std::vector<Vec2> path;
    float t = 0;
    for (int i = 0; i < 2000; ++i) {
        t += 0.004f + 0.02f * (0.5f + 0.5f * std::sin(i * 0.05f));  // speeding up and slowing down
        path.emplace_back(256 + 200 * std::sin(t * 1.3f), 256 + 200 * std::sin(t * 2.1f + 0.7f));
    }
    double travelled = 0;
    for (std::size_t i = 1; i < path.size(); ++i) travelled += path[i].distance(path[i - 1]);
    std::size_t i = 0;
    dm->onDrawBegan(path[0]);
    for (auto _ : state) {
        if (++i == path.size()) {
            dm->onDrawEnd();
            i = 1;
            dm->onDrawBegan(path[0]);
        }
        dm->drawImage(s, path[i], pictures().plain, pictures().pattern, DRAWTYPE_COPY, kRadius, true);
    }
    dm->onDrawEnd();
    state.counters["px_per_move"] = travelled / static_cast<double>(path.size() - 1);
    s->release();
}
BENCHMARK(BM_PaintFingerPath)->Unit(benchmark::kMicrosecond);

// --- showing it on software GL ------------------------------------------------------

namespace {

struct Screen {
    std::unique_ptr<SdlRenderer> renderer;
    Sprite* sprite = nullptr;
};

Screen& screen() {
    static Screen* s = [] {
        auto* out = new Screen();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        SdlRenderer::prepareWindowPixels();
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1024, 768, SDL_WINDOW_OPENGL);
        out->renderer = SdlRenderer::create(window, 1024, 768);
        Director::getInstance()->setRenderer(out->renderer.get());
        Director::getInstance()->setWinSize({1024, 768});
        out->sprite = spotSprite();
        out->sprite->setPosition(256, 128);
        return out;
    }();
    return *s;
}

// A step, then the frame drawn and waited for, as a window would show it.
template <typename Change>
void refreshFrames(benchmark::State& state, Change change) {
    Screen& sc = screen();
    DrawManager* dm = DrawManager::getInstance();
    dm->reset();
    sc.sprite->setTexture(pictures().plain);
    // The sprite gets the painted picture as its texture.
    for (int k = 0; k < 3; ++k) paintStep(dm, sc.sprite, {456, 328}, {556, 328});
    dm->onDrawEnd();
    Texture2D* tex = sc.sprite->getTexture();
    for (auto _ : state) {
        change(tex);
        sc.renderer->beginFrame({0, 0, 0, 255});
        sc.sprite->visit(sc.renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
        sc.renderer->endFrame();
        uint32_t px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(sc.renderer->getSdlRenderer(), &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
        benchmark::DoNotOptimize(px);
    }
}

}  // namespace

static void BM_RefreshWholePicture(benchmark::State& state) {
    refreshFrames(state, [](Texture2D* tex) { tex->updateWithImage(tex->getImage()); });
}
// What one sideways step of the benchmarks above changes: 156 x 101 pixels.
static void BM_RefreshChangedPart(benchmark::State& state) {
    refreshFrames(state, [](Texture2D* tex) { tex->updateRegion(195, 261, 351, 362); });
}
static void BM_RefreshNothing(benchmark::State& state) {
    refreshFrames(state, [](Texture2D*) {});
}
BENCHMARK(BM_RefreshWholePicture)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RefreshChangedPart)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_RefreshNothing)->Unit(benchmark::kMicrosecond)->UseRealTime();

BENCHMARK_MAIN();
