#pragma once
// Which parts of the frame changed since the one kept on screen. Each frame
// hands over what it drew, one entry per quad or triangle pair: a key that
// stands for everything deciding its pixels (picture, blend, clip, corners,
// colours) and the pixel box it can touch. Entries with the same key in the
// same order drew the same pixels last time; the boxes of all others, before
// and after, are what must be drawn again.
#include <cstdint>
#include <vector>

namespace engine {

// Pixel columns [x0, x1) and rows [y0, y1), y down.
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    long long area() const { return empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    PixelBox meet(const PixelBox& o) const;
    PixelBox join(const PixelBox& o) const;
    bool touches(const PixelBox& o) const;
};

class FrameDamage {
public:
    struct Entry {
        uint64_t key;
        PixelBox box;
    };
    // Scattered changes stay as separate boxes up to this many; beyond it the
    // two whose union wastes least are merged.
    static constexpr std::size_t kMaxBoxes = 32;

    // Takes this frame's entries and returns the boxes to draw again over
    // the kept frame, which is `age` frames old (1: the last one, 2: the one
    // before). Sets full when nothing can be kept.
    std::vector<PixelBox> update(std::vector<Entry> drawn, int age, bool& full);
    // The kept frame is lost (resized, drawn over, another clear colour).
    void forget() { _known = 0; }
    // What the last update found changed: the box, and where in the new
    // list it stands (an entry drawn there anew, or one gone from under it),
    // in list order. Empty when there was nothing to compare with.
    struct Change {
        std::size_t at;
        PixelBox box;
    };
    const std::vector<Change>& changes() const { return _changes; }

    // Adds a box to a short list, merging as above.
    static void add(std::vector<PixelBox>& boxes, PixelBox b);

private:
    void changed(std::vector<PixelBox>& boxes, std::size_t at, const PixelBox& b);

    std::vector<Entry> _last;
    std::vector<PixelBox> _lastBoxes;  // what the last frame changed
    int _known = 0;  // frames in a row drawn in full or tracked
    std::vector<Change> _changes;
};

}  // namespace engine
