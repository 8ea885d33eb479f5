/*
 * Runs an inner action on bent time: the wrapper keeps the clock and hands the inner one curved
 * fractions.
 */
#include "engine/actions/EaseActions.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* inner, std::function<float(float)> curve) {
    auto* e = new ActionEase();
    e->_inner = inner;
    inner->retain();
    e->_duration = inner->getDuration();
    e->_curve = std::move(curve);
    e->autorelease();
    return e;
}
ActionEase::~ActionEase() { _inner->release(); }
void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    _inner->startWithTarget(t);
}
void ActionEase::stop() {
    if (_inner->isActive()) _inner->stop();
    ActionInterval::stop();
}
// The end skips the curve, so rounding in it cannot leave the node short of its end value.
void ActionEase::progress(double t) { _inner->progress(t >= 1 ? 1.0 : _curve(static_cast<float>(t))); }

}  // namespace engine
