/*
 * Spreads texture uploads over frames: a dry visit of the nodes collects their textures, and a
 * scheduled step then uploads them in that order within a pixel budget. Calling start drops
 * earlier work and schedules step, whose first run fills the queue. When the queue is used up,
 * step calls stop, which also releases the nodes and textures held.
 */
#include "engine/render/PictureWarmer.h"

#include <algorithm>
#include <unordered_set>

#include "engine/base/Director.h"
#include "engine/base/Node.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr const char* kKey = "pictureWarmer";

// Draws nothing: notes which pictures a visit asks for.
class PictureList : public Renderer {
public:
    explicit PictureList(Size target) : _target(target) {}
    Size getTargetSize() const override { return _target; }
    void clear(const Color4B&) override {}
    // The insert succeeds only the first time a texture is met, which keeps the list in
    // first-drawn order without repeats.
    void drawTriangles(Texture2D* tex, const Vertex*, int, const int*, int, BlendMode) override {
        if (tex && _seen.insert(tex).second) pictures.emplace_back(tex);
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void pushTarget(RenderTexture*) override {}
    void popTarget() override {}
    void flush() override {}
    std::vector<RefPtr<Texture2D>> pictures;

private:
    Size _target;
    std::unordered_set<Texture2D*> _seen;
};

}  // namespace

PictureWarmer::~PictureWarmer() { stop(); }

std::vector<RefPtr<Texture2D>> PictureWarmer::picturesOf(const std::vector<RefPtr<Node>>& nodes) {
    Director* d = Director::getInstance();
    PictureList list(d->getRenderer() ? d->getRenderer()->getTargetSize() : d->getWinSize());
    for (const RefPtr<Node>& n : nodes) {
        if (!n) continue;
        // Shown for the visit only: nothing else reads it in between.
        const bool shown = n->isVisible();
        // Only the listed node is forced visible; hidden nodes below it keep their own flag.
        n->setVisible(true);
        Node* parent = n->getParent();
        // The visit starts at this node, not at the root, so the parent's world transform has to
        // be supplied here.
        n->visit(&list, parent ? parent->getNodeToWorldTransform() : AffineTransform::identity(), 255,
                 Color3B::WHITE);
        n->setVisible(shown);
    }
    return std::move(list.pictures);
}

void PictureWarmer::start(std::vector<RefPtr<Node>> nodes, float delay) {
    stop();
    _nodes = std::move(nodes);
    // The callback holds a bare this, so the destructor must unschedule it.
    Director::getInstance()->getScheduler()->schedule([this](float) { step(); }, this, 0, Scheduler::REPEAT_FOREVER,
                                                      std::max(0.0f, delay), false, kKey);
}

void PictureWarmer::stop() {
    Director::getInstance()->getScheduler()->unschedule(kKey, this);
    _nodes.clear();
    _queue.clear();
    _next = 0;
    _collected = false;
}

bool PictureWarmer::isWarming() const { return Director::getInstance()->getScheduler()->isScheduled(kKey, this); }

void PictureWarmer::step() {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!_collected) {
        // Read once the delay is over: by then the nodes stand as they will show.
        _queue = picturesOf(_nodes);
        _collected = true;
    }
    long long sent = 0;
    while (r && _next < _queue.size()) {
        Texture2D* tex = _queue[_next].get();
        const long long pixels = static_cast<long long>(tex->getPixelsWide()) * tex->getPixelsHigh();
        // Two 512 by 512 pictures (262144 each) just fill the budget and a third waits. With
        // nothing sent yet, a picture of any size goes, so an oversized one cannot stall the
        // queue.
        if (sent > 0 && sent + pixels > kPixelsPerFrame) break;
        ++_next;
        // An upload that returns false costs no budget.
        if (r->uploadNow(tex)) sent += pixels;
    }
    if (!r || _next >= _queue.size()) stop();
}

}  // namespace engine
