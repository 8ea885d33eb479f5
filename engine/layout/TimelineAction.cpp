/*
 * Plays a LayoutTimeline on a target node over time. Starting resolves each track's node once and
 * retains it; progress() then turns a fraction from 0 to 1 into a frame between _start and _end,
 * and applyFrame() writes the tracks' values to the held nodes. Stopping, starting again or
 * destruction releases them.
 */
#include "engine/layout/TimelineAction.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Node.h"

namespace engine {

namespace {
void releaseAll(std::vector<Node*>& nodes) {
    for (Node* n : nodes)
        if (n) n->release();
    nodes.clear();
}
}  // namespace

TimelineAction* TimelineAction::create(LayoutTimeline* timeline, bool loop) {
    if (!timeline) return nullptr;
    auto* a = new TimelineAction();
    a->_timeline = timeline;
    timeline->retain();
    a->setTag(kTag);
    // Needs _timeline set first, since playRange() reads its length.
    a->playRange(0, timeline->getLength(), loop);
    a->autorelease();
    return a;
}

TimelineAction::~TimelineAction() {
    releaseAll(_nodes);
    if (_timeline) _timeline->release();
}

bool TimelineAction::play(const std::string& animation, bool loop) {
    const LayoutTimeline::Range* r = _timeline->findAnimation(animation);
    if (!r) return false;
    playRange(r->start, r->end, loop);
    return true;
}

void TimelineAction::playRange(int startFrame, int endFrame, bool loop) {
    int len = _timeline->getLength();
    _start = std::clamp(startFrame, 0, len);
    // The lower bound is the clamped start, so an end before it gives an empty range, not a
    // negative duration: in a 60 frame timeline, 50 to 20 becomes 50 to 50.
    _end = std::clamp(endFrame, _start, len);
    _loop = loop;
    _duration = static_cast<double>(_end - _start) / LayoutSchema::kFramesPerSecond;
    _elapsed = 0;
    if (isActive()) applyFrame(_start);
}

void TimelineAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    releaseAll(_nodes);
    for (const LayoutTimeline::Track& t : _timeline->getTracks()) {
        Node* n = LayoutTimeline::resolve(target, t.path);
        if (n) n->retain();
        // Null is stored too, so that _nodes[i] belongs to track i.
        _nodes.push_back(n);
    }
    applyFrame(_start);
}

void TimelineAction::stop() {
    releaseAll(_nodes);
    ActionInterval::stop();
}

bool TimelineAction::isDone() const { return !_loop && ActionInterval::isDone(); }

void TimelineAction::step(double dt) {
    if (!_loop) {
        ActionInterval::step(dt);
        return;
    }
    _elapsed += dt;
    if (_duration <= 0) {
        _elapsed = 0;
    } else if (_elapsed + kTimeSlack >= _duration) {
        // Keeps the overshoot: 0.52 s into a 0.5 s range of 30 frames leaves 0.02 s, which is
        // frame _start + 1.2. A time just short of the end passes through fmod unchanged, so the
        // next line sets it to 0.
        _elapsed = std::fmod(_elapsed, _duration);
        if (_elapsed + kTimeSlack >= _duration) _elapsed = 0;
    }
    progress(_duration > 0 ? _elapsed / _duration : 0);
}

void TimelineAction::progress(double t) { applyFrame(_start + std::clamp(t, 0.0, 1.0) * (_end - _start)); }

void TimelineAction::applyFrame(double frame) {
    _frame = frame;
    const std::vector<LayoutTimeline::Track>& tracks = _timeline->getTracks();
    for (std::size_t i = 0; i < tracks.size() && i < _nodes.size(); ++i)
        if (_nodes[i])
            LayoutTimeline::applyValue(_nodes[i], tracks[i].property, LayoutTimeline::valueAt(tracks[i], frame));
}

}  // namespace engine
