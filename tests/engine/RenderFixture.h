#pragma once
// Drawing tests run off screen: SDL's "offscreen" video driver renders through
// EGL and needs no display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/base/Director.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Node.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine::testing {

class RenderFixture : public ::testing::Test {
public:
    static constexpr int kW = 128, kH = 96;

protected:

    void SetUp() override {
        window = sharedWindow();
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_SetWindowSize(window, kW, kH);
        renderer = SdlRenderer::create(window, kW, kH);
        ASSERT_NE(renderer, nullptr);
        Director::getInstance()->setRenderer(renderer.get());
        Director::getInstance()->setWinSize(Size(kW, kH));
    }

    void TearDown() override {
        Director::getInstance()->reset();
        Director::getInstance()->setRenderer(nullptr);
        TextureCache::getInstance().removeAllTextures();
        AutoreleasePool::getInstance().drain();
        renderer.reset();
    }

    // One window for the whole run, kept to the end: closing the last GL
    // window unloads Mesa's driver, and its allocations would then show up
    // as leaks without a name to suppress them by.
    static SDL_Window* sharedWindow() {
        static SDL_Window* w = [] {
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return static_cast<SDL_Window*>(nullptr);
            SdlRenderer::prepareWindowPixels();
            return SDL_CreateWindow("test", 0, 0, kW, kH, SDL_WINDOW_OPENGL);
        }();
        return w;
    }

    // Draws node as the whole frame on a clear colour and reads it back.
    Image* drawFrame(Node* node, const Color4B& background = {0, 0, 0, 255}) {
        renderer->beginFrame(background);
        if (node) node->visit(renderer.get(), AffineTransform::identity(), 255, Color3B::WHITE);
        renderer->endFrame();
        return renderer->readFrame();
    }

    // A picture of one flat colour.
    static Texture2D* flatTexture(int w, int h, const Color4B& c) {
        Image* img = Image::create(w, h);
        img->fill(c);
        return Texture2D::createWithImage(img);
    }

    // Pixel at world point (x, y): images count rows from the top.
    static Color4B worldPixel(const Image* img, int x, int y) { return img->getPixel(x, img->getHeight() - 1 - y); }

    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// Channel-wise closeness, printing both colours on failure.
inline ::testing::AssertionResult near(const Color4B& got, const Color4B& want, int tol = 2) {
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}

}  // namespace engine::testing
