#pragma once
// Brings the pictures of nodes about to show into the driver a few each
// frame, so that the frame they show in need not read and upload them all
// at once (a scene covered whole lets its pictures go; see
// Renderer::releaseUndrawn). Everything happens on the director's
// scheduler, in the frames' own time.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Node;
class Texture2D;

class PictureWarmer {
public:
    // Pixels sent in one frame: on two cores of software GL a million
    // pixels take about 10 ms to read and upload, so this is about 5 ms. A
    // larger picture goes alone.
    static constexpr long long kPixelsPerFrame = 512 * 1024;

    PictureWarmer() = default;
    ~PictureWarmer();
    PictureWarmer(const PictureWarmer&) = delete;
    PictureWarmer& operator=(const PictureWarmer&) = delete;

    // From `delay` seconds on, sends the pictures the nodes would draw if
    // they were shown as they are then (hidden ones too), a few each frame.
    // Starting again replaces what was left.
    void start(std::vector<RefPtr<Node>> nodes, float delay);
    void stop();
    bool isWarming() const;
    // The pictures the nodes would draw now if shown, in drawing order,
    // each once.
    static std::vector<RefPtr<Texture2D>> picturesOf(const std::vector<RefPtr<Node>>& nodes);

private:
    void step();
    std::vector<RefPtr<Node>> _nodes;
    std::vector<RefPtr<Texture2D>> _queue;
    std::size_t _next = 0;
    bool _collected = false;
};

}  // namespace engine
