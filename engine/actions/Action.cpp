/*
 * Keeps the running state of an action: starting it clears the clock or the fired flag, so the
 * same object can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    _target = _originalTarget = target;
    _active = true;
}

void Action::stop() {
    _active = false;
    // _originalTarget stays set, because removal looks the node up by it.
    _target = nullptr;
}

bool ActionInterval::initWithDuration(float d) {
    _duration = std::max(0.0f, d);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _elapsed = 0;
}

// A zero duration counts as done at once, so the division is never reached.
void ActionInterval::step(double dt) {
    _elapsed += dt;
    // The last step lands exactly on the end value.
    progress(isDone() ? 1.0 : std::clamp(_elapsed / _duration, 0.0, 1.0));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _fired = false;
}

void ActionInstant::step(double) {
    if (_fired) return;
    _fired = true;
    update(1);
}

}  // namespace engine
