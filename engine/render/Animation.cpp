/*
 * Animation keeps a retained list of frames with their timing; Animate turns the fraction of the
 * run into an index in that list and puts that frame on the sprite. The run's length is fixed in
 * Animate::init, while frames and loops are read afresh on each update, so set up the Animation
 * before making an Animate from it.
 */
#include "engine/render/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->_delay = delayPerUnit;
    a->_loops = loops;
    return a;
}

Animation::~Animation() {
    for (SpriteFrame* f : _frames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Each entry holds its own reference, so a frame may be listed twice; the destructor releases
    // once per entry.
    frame->retain();
    _frames.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& pictureName) {
    addSpriteFrame(SpriteFrame::create(pictureName));
}

// --- Animate -------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    auto* a = new Animate();
    if (!a->init(animation)) {
        delete a;
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool Animate::init(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return false;
    animation->retain();
    _animation = animation;
    // Zero loops count as one. Three frames of 0.1 s played twice run for 0.6 s.
    initWithDuration(animation->getDuration() * static_cast<float>(std::max(1u, animation->getLoops())));
    return true;
}

Animate::~Animate() {
    if (_original) _original->release();
    if (_animation) _animation->release();
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The action may be started again, so the picture kept from an earlier start is let go first.
    // Resetting _shown makes the first update set a frame even if its index is the one shown last.
    if (_original) _original->release();
    _original = nullptr;
    _shown = static_cast<std::size_t>(-1);
    if (auto* s = dynamic_cast<Sprite*>(target); s && s->getSpriteFrame()) {
        _original = s->getSpriteFrame();
        _original->retain();
    }
}

void Animate::stop() {
    if (auto* s = dynamic_cast<Sprite*>(_target); s && _animation->getRestoreOriginalFrame() && _original)
        s->setSpriteFrame(_original);
    ActionInterval::stop();
}

std::size_t Animate::frameIndexAt(float t) const {
    const std::size_t n = _animation->getFrames().size();
    const unsigned loops = std::max(1u, _animation->getLoops());
    // At t = 1 the position would wrap round to frame 0; the run has to end on the last frame.
    if (t >= 1) return n - 1;
    // The small slack keeps a frame boundary reached by summed frame times on
    // the later frame.
    const double pos = std::max(0.0f, t) * static_cast<double>(loops * n) + 1e-4;
    // Four frames in two loops at t = 0.625 give a position just over 5, and 5 % 4 = 1: the second
    // frame of the second pass.
    return static_cast<std::size_t>(std::floor(pos)) % n;
}

void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(_target);
    if (!s) return;
    const std::size_t i = frameIndexAt(t);
    if (i == _shown) return;
    _shown = i;
    s->setSpriteFrame(_animation->getFrames()[i]);
}

}  // namespace engine
