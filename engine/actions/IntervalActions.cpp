/*
 * Changes a node's place, scale, angle, colour or visibility over a duration, and combines actions
 * into longer ones. Simple actions read the node's state when they start and then set it from t
 * alone, so uneven frames leave no drift. Composites retain their parts, start and stop them, and
 * turn their own t into each part's fraction. After finishing a part they check that they are
 * still active, since a call-back may have stopped them. RepeatForever differs in stepping its
 * part with real time.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Node.h"

namespace engine {

namespace {
template <class T, class... A>
T* make(float d, A&&... args) {
    // The duration is set before init, which takes the values peculiar to the type. The result is
    // autoreleased, so it lives on only if a manager or composite retains it.
    T* p = new T();
    p->initWithDuration(d);
    if constexpr (sizeof...(A) > 0) p->init(d, static_cast<A&&>(args)...);
    p->autorelease();
    return p;
}
// Works in float so that a falling value cannot wrap: 255 to 0 at t = 0.5 is 127.5, rounded to
// 128.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}
}  // namespace

DelayTime* DelayTime::create(float d) { return make<DelayTime>(d); }

// --- moves -------------------------------------------------------------------

MoveBy* MoveBy::create(float d, const Vec2& delta) { return make<MoveBy>(d, delta); }
bool MoveBy::init(float, const Vec2& delta) {
    _delta = delta;
    return true;
}
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Read at the start, not at creation, so each round of a repeat goes on from where the last
    // one ended.
    _start = t->getPosition();
}
void MoveBy::update(float t) {
    if (_target) _target->setPosition(t >= 1 ? _start + _delta : _start + _delta * t);
}

MoveTo* MoveTo::create(float d, const Vec2& end) { return make<MoveTo>(d, end); }
bool MoveTo::init(float, const Vec2& end) {
    _end = end;
    return true;
}
void MoveTo::startWithTarget(Node* t) {
    MoveBy::startWithTarget(t);
    // Measured anew at each start, as the node may have moved since the last run.
    _delta = _end - _start;
}
void MoveTo::update(float t) {
    if (_target) _target->setPosition(t >= 1 ? _end : _start + _delta * t);
}

JumpBy* JumpBy::create(float d, const Vec2& delta, float height, int jumps) {
    return make<JumpBy>(d, delta, height, jumps);
}
bool JumpBy::init(float, const Vec2& delta, float height, int jumps) {
    _delta = delta;
    _height = height;
    _jumps = std::max(1, jumps);
    return true;
}
void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _start = t->getPosition();
}
void JumpBy::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setPosition(_start + _delta);
        return;
    }
    // Each jump is a parabola peaking at _height: with 2 jumps, t = 0.25 gives frac 0.5, and 4 *
    // 0.5 * 0.5 is the full height. The straight climb of _delta.y is added on top.
    float frac = std::fmod(t * _jumps, 1.0f);
    float y = _height * 4 * frac * (1 - frac) + _delta.y * t;
    _target->setPosition(_start + Vec2(_delta.x * t, y));
}

JumpTo* JumpTo::create(float d, const Vec2& end, float height, int jumps) {
    // The end point fills _delta only until the start, where the true distance replaces it.
    JumpTo* j = make<JumpTo>(d, end, height, jumps);
    j->_end = end;
    return j;
}
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    _delta = _end - _start;
}

// --- scale and turn -------------------------------------------------------------

ScaleTo* ScaleTo::create(float d, float s) { return make<ScaleTo>(d, s, s); }
ScaleTo* ScaleTo::create(float d, float sx, float sy) { return make<ScaleTo>(d, sx, sy); }
bool ScaleTo::init(float, float sx, float sy) {
    _endX = sx;
    _endY = sy;
    return true;
}
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _startX = t->getScaleX();
    _startY = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setScale(_endX, _endY);
        return;
    }
    _target->setScale(_startX + (_endX - _startX) * t, _startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float d, float s) { return create(d, s, s); }
ScaleBy* ScaleBy::create(float d, float sx, float sy) {
    ScaleBy* a = make<ScaleBy>(d, sx, sy);
    a->_byX = sx;
    a->_byY = sy;
    return a;
}
void ScaleBy::startWithTarget(Node* t) {
    ScaleTo::startWithTarget(t);
    // Replaces the raw factors that init stored as end values: a node at scale 2 with factor 1.5
    // ends at 3.
    _endX = _startX * _byX;
    _endY = _startY * _byY;
}

RotateTo* RotateTo::create(float d, float degrees) {
    RotateTo* a = make<RotateTo>(d);
    a->_end = degrees;
    return a;
}
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _start = t->getRotation();
    // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes +20.
    float diff = std::fmod(_end - _start, 360.0f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    _diff = diff;
}
void RotateTo::update(float t) {
    if (_target) _target->setRotation(t >= 1 ? _end : _start + _diff * t);
}

RotateBy* RotateBy::create(float d, float degrees) {
    RotateBy* a = make<RotateBy>(d);
    a->_by = degrees;
    return a;
}
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _start = t->getRotation();
}
void RotateBy::update(float t) {
    if (_target) _target->setRotation(_start + _by * std::min(t, 1.0f));
}

// --- colour ------------------------------------------------------------------

FadeTo* FadeTo::create(float d, uint8_t opacity) { return make<FadeTo>(d, opacity); }
bool FadeTo::init(float, uint8_t opacity) {
    _end = opacity;
    return true;
}
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _start = t->getOpacity();
}
void FadeTo::update(float t) {
    if (_target) _target->setOpacity(t >= 1 ? _end : lerp8(_start, _end, t));
}

TintTo* TintTo::create(float d, uint8_t r, uint8_t g, uint8_t b) {
    TintTo* a = make<TintTo>(d);
    a->_end = {r, g, b};
    return a;
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _start = t->getColor();
}
void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(t >= 1 ? _end
                             : Color3B(lerp8(_start.r, _end.r, t), lerp8(_start.g, _end.g, t),
                                       lerp8(_start.b, _end.b, t)));
}

Blink* Blink::create(float d, int times) {
    Blink* a = make<Blink>(d);
    a->_times = std::max(1, times);
    return a;
}
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _originalVisible = t->isVisible();
}
void Blink::update(float t) {
    if (!_target) return;
    if (t >= 1) {
        _target->setVisible(_originalVisible);
        return;
    }
    // Each slice is hidden first and shown second: with 2 blinks the node is hidden up to t = 0.25
    // and then shown until 0.5.
    float slice = 1.0f / _times;
    _target->setVisible(std::fmod(t, slice) > slice / 2);
}
void Blink::stop() {
    // A blink cut short must not leave the node hidden. This comes before the base stop, which
    // clears _target.
    if (_target) _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

// --- splines -----------------------------------------------------------------

Vec2 CardinalSplineTo::pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                               float t) {
    float t2 = t * t, t3 = t2 * t;
    // Weights for a curve from p1 at t = 0 to p2 at t = 1, with p0 and p3 shaping only the slopes.
    // Tension 0 gives s = 0.5, a Catmull-Rom curve; tension 1 gives s = 0 and straight lines.
    float s = (1 - tension) / 2;
    float b1 = s * ((-t3 + (2 * t2)) - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return {p0.x * b1 + p1.x * b2 + p2.x * b3 + p3.x * b4, p0.y * b1 + p1.y * b2 + p2.y * b3 + p3.y * b4};
}

CardinalSplineTo* CardinalSplineTo::create(float d, const std::vector<Vec2>& points, float tension) {
    CardinalSplineTo* a = make<CardinalSplineTo>(d);
    a->_points = points;
    a->_tension = tension;
    return a;
}

namespace {
Vec2 splineAt(const std::vector<Vec2>& pts, float tension, float t) {
    if (pts.empty()) return {};
    if (pts.size() == 1 || t <= 0) return pts.front();
    if (t >= 1) return pts.back();
    std::size_t n = pts.size();
    // Time is shared equally among the segments, whatever their length: 4 points at t = 0.5 give
    // 1.5, so segment 1 at its halfway mark.
    float scaled = t * static_cast<float>(n - 1);
    std::size_t seg = std::min(static_cast<std::size_t>(scaled), n - 2);
    float lt = scaled - static_cast<float>(seg);
    // The end points stand in for the neighbours that the first and last segments lack.
    auto at = [&](std::ptrdiff_t i) {
        return pts[static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(n) - 1))];
    };
    auto s = static_cast<std::ptrdiff_t>(seg);
    return CardinalSplineTo::pointAt(at(s - 1), at(s), at(s + 1), at(s + 2), tension, lt);
}
}  // namespace

void CardinalSplineTo::update(float t) {
    if (_target && !_points.empty()) _target->setPosition(splineAt(_points, _tension, t));
}

CardinalSplineBy* CardinalSplineBy::create(float d, const std::vector<Vec2>& points, float tension) {
    CardinalSplineBy* a = make<CardinalSplineBy>(d);
    a->_points = points;
    a->_tension = tension;
    return a;
}
void CardinalSplineBy::startWithTarget(Node* t) {
    CardinalSplineTo::startWithTarget(t);
    _start = t->getPosition();
}
void CardinalSplineBy::update(float t) {
    // The points are offsets from the node's position at the start.
    if (_target && !_points.empty()) _target->setPosition(_start + splineAt(_points, _tension, t));
}

// --- composites --------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        // Each part's start is the sum of the durations before it: lengths 1, 0 and 2 give starts
        // 0, 1 and 1. Null entries are left out.
        s->_starts.push_back(total);
        total += a->getDuration();
    }
    s->_duration = total;
    s->autorelease();
    return s;
}
Sequence::~Sequence() {
    for (auto* a : _actions) a->release();
}
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No part is started here; each starts when its turn comes, so it reads the state left by the
    // one before.
    _current = 0;
    _currentStarted = false;
}
void Sequence::stop() {
    if (_current < _actions.size() && _currentStarted && _actions[_current]->isActive()) _actions[_current]->stop();
    ActionInterval::stop();
}
void Sequence::progress(double t) {
    double now = t >= 1 ? _duration : t * _duration;
    Node* target = _target;
    // One step may finish several parts, so none is skipped on a long frame. With parts of 0.5 s
    // and 1 s and now at 0.75, the first gets its end value and the second is started and set to
    // 0.25.
    while (_current < _actions.size()) {
        FiniteTimeAction* a = _actions[_current];
        if (!_currentStarted) {
            a->startWithTarget(target);
            _currentStarted = true;
        }
        double d = a->getDuration();
        double end = _starts[_current] + d;
        // At t = 1 the remaining parts finish whatever the rounding. Zero-length parts also end
        // here, so the division below never sees d = 0.
        if (t >= 1 || now + kTimeSlack >= end) {
            a->progress(1);
            if (!isActive()) return;  // a call-back stopped us
            if (a->isActive()) a->stop();
            ++_current;
            _currentStarted = false;
            continue;
        }
        a->progress((now - _starts[_current]) / d);
        return;
    }
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        s->_actions.push_back(a);
        total = std::max(total, a->getDuration());
    }
    s->_duration = total;
    s->autorelease();
    return s;
}
Spawn::~Spawn() {
    for (auto* a : _actions) a->release();
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Parts start together, and _done remembers those that finish before the longest one, so that
    // they are not ended twice.
    _done.assign(_actions.size(), false);
    for (auto* a : _actions) a->startWithTarget(t);
}
void Spawn::stop() {
    for (std::size_t i = 0; i < _actions.size(); ++i)
        if (!_done[i] && _actions[i]->isActive()) _actions[i]->stop();
    ActionInterval::stop();
}
void Spawn::progress(double t) {
    double now = t >= 1 ? _duration : t * _duration;
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_done[i]) continue;
        FiniteTimeAction* a = _actions[i];
        double d = a->getDuration();
        if (t >= 1 || now + kTimeSlack >= d) {
            a->progress(1);
            if (!isActive()) return;
            _done[i] = true;
            if (a->isActive()) a->stop();
        } else {
            a->progress(now / d);
        }
    }
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* r = new Repeat();
    r->_inner = action;
    action->retain();
    // At least one round runs, even for times = 0.
    r->_times = std::max(1u, times);
    r->_duration = action->getDuration() * r->_times;
    r->autorelease();
    return r;
}
Repeat::~Repeat() { _inner->release(); }
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _count = 0;
    _inner->startWithTarget(t);
}
void Repeat::stop() {
    if (_inner->isActive()) _inner->stop();
    ActionInterval::stop();
}
void Repeat::progress(double t) {
    // Counts in rounds, not seconds: 3 rounds at t = 0.5 give 1.5, so one round is finished and
    // the next is set to half. With a zero duration, the rounds all run in the first step.
    double total = t >= 1 ? _times : t * _times;
    while (_count < _times && (t >= 1 || total + kTimeSlack >= _count + 1)) {
        _inner->progress(1);
        if (!isActive()) return;
        _inner->stop();
        ++_count;
        if (_count < _times) _inner->startWithTarget(_target);
    }
    if (_count < _times) _inner->progress(total - _count);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* r = new RepeatForever();
    r->_inner = action;
    action->retain();
    r->autorelease();
    return r;
}
RepeatForever::~RepeatForever() { _inner->release(); }
void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _inner->startWithTarget(t);
}
void RepeatForever::stop() {
    if (_inner->isActive()) _inner->stop();
    ActionInterval::stop();
}
void RepeatForever::step(double dt) {
    Node* target = _target;
    _inner->step(dt);
    // Carry the overshoot into the next round so loops keep their period.
    int guard = 0;
    // The cap keeps a very short loop from holding up the frame after a long pause.
    while (isActive() && _inner->isDone() && guard++ < 1000) {
        // Read before the restart clears the clock: a 0.5 s part at 0.52 begins its next round at
        // 0.02.
        double over = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(target);
        if (_inner->getDuration() <= 0) {
            _inner->step(0);
            break;  // a zero-length loop runs once a frame
        }
        // The difference can be slightly negative, since isDone accepts a part up to kTimeSlack
        // early.
        _inner->step(std::max(0.0, over));
    }
}

}  // namespace engine
