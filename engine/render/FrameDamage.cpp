#include "engine/render/FrameDamage.h"

#include <algorithm>
#include <limits>

namespace engine {

PixelBox PixelBox::meet(const PixelBox& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelBox PixelBox::join(const PixelBox& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

bool PixelBox::touches(const PixelBox& o) const {
    return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
}

void FrameDamage::add(std::vector<PixelBox>& boxes, PixelBox b) {
    if (b.empty()) return;
    // Boxes that overlap a lot become one; a union that would take in much
    // more than both stays two boxes, their common part drawn twice.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (!boxes[i].touches(b) || boxes[i].join(b).area() > boxes[i].area() + b.area()) continue;
            b = b.join(boxes[i]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    boxes.push_back(b);
    if (boxes.size() <= kMaxBoxes) return;
    std::size_t bi = 0, bj = 1;
    long long least = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const long long waste = boxes[i].join(boxes[j]).area() - boxes[i].area() - boxes[j].area();
            if (waste < least) least = waste, bi = i, bj = j;
        }
    PixelBox m = boxes[bi].join(boxes[bj]);
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bi));
    add(boxes, m);
}

void FrameDamage::changed(std::vector<PixelBox>& boxes, std::size_t at, const PixelBox& b) {
    add(boxes, b);
    if (!b.empty()) _changes.push_back({at, b});
}

std::vector<PixelBox> FrameDamage::update(std::vector<Entry> drawn, int age, bool& full) {
    std::vector<PixelBox> boxes;
    full = _known < age;
    _changes.clear();
    // Worked out even for a frame drawn in full: the next one, on a kept
    // frame two old, needs what this one changed.
    if (_known > 0) {
        // Walk both lists in order; where they part, find the nearest place
        // they meet again. What is skipped on either side changed. Matches
        // keep their order, so a pixel outside every box sees the same
        // draws in the same order as before, and comes out the same.
        constexpr std::size_t kLook = 24;
        const std::vector<Entry>& was = _last;
        std::size_t i = 0, j = 0;
        while (i < was.size() && j < drawn.size()) {
            if (was[i].key == drawn[j].key) {
                ++i, ++j;
                continue;
            }
            std::size_t skipOld = 1, skipNew = 1;
            bool found = false;
            for (std::size_t d = 1; !found && d <= 2 * kLook; ++d)
                for (std::size_t a = 0; a <= d; ++a) {
                    const std::size_t b = d - a;
                    if (a > kLook || b > kLook || i + a >= was.size() || j + b >= drawn.size()) continue;
                    if (was[i + a].key != drawn[j + b].key) continue;
                    skipOld = a, skipNew = b, found = true;
                    break;
                }
            for (std::size_t k = 0; k < skipOld; ++k) changed(boxes, j, was[i + k].box);
            for (std::size_t k = 0; k < skipNew; ++k) changed(boxes, j + k, drawn[j + k].box);
            i += skipOld, j += skipNew;
        }
        for (; i < was.size(); ++i) changed(boxes, j, was[i].box);
        for (; j < drawn.size(); ++j) changed(boxes, j, drawn[j].box);
    }
    // A frame two old also misses what the last one changed.
    std::vector<PixelBox> result = boxes;
    if (!full && age > 1)
        for (const PixelBox& b : _lastBoxes) add(result, b);
    _lastBoxes = std::move(boxes);
    _last = std::move(drawn);
    _known = std::min(_known + 1, 2);
    return result;
}

}  // namespace engine
