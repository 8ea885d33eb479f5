#pragma once
// An off-screen frame for the authoring tools: SDL's "offscreen" video driver,
// a renderer the Director draws through, the installed asset tree with the
// game's search paths, and a virtual clock to step frames by hand.
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace tools {

class OffscreenFrame {
public:
    // Null (with a message on stderr) when no renderer can be had.
    static std::unique_ptr<OffscreenFrame> create(int width, int height, const std::string& assetRoot);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    engine::Scene* scene() const { return _scene; }
    // Game frames of 1/60 s: schedules, actions, particles.
    void step(int frames);
    // Draws the scene on the background colour and writes it as a PNG.
    bool save(const std::string& path, const engine::Color4B& background);

private:
    OffscreenFrame() = default;
    SDL_Window* _window = nullptr;
    std::unique_ptr<engine::SdlRenderer> _renderer;
    std::shared_ptr<engine::VirtualClock> _clock;
    engine::Scene* _scene = nullptr;
};

// "1280x720" -> 1280, 720; false when it is not that.
bool parseWindowSize(const std::string& s, int* w, int* h);

}  // namespace tools
