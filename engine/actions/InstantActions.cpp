/*
 * Carries out one-off changes to a node, all in update, which runs through the action's own step
 * or a composite's progress call. Factories return autoreleased objects, so whoever runs one must
 * retain it.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Node.h"

namespace engine {

namespace {
template <class T>
T* make() {
    T* p = new T();
    p->autorelease();
    return p;
}
}  // namespace

CallFunc* CallFunc::create(const std::function<void()>& fn) {
    CallFunc* c = make<CallFunc>();
    c->_fn = fn;
    return c;
}
// Clearing the flag lets a repeated action call again in each round.
void CallFunc::startWithTarget(Node* t) {
    ActionInstant::startWithTarget(t);
    _called = false;
}
void CallFunc::update(float) {
    // A composite reaches update without passing through step, so the once-only guard has to be
    // here too.
    if (_called) return;
    _called = true;
    // Keep the function alive even if the call-back destroys this action.
    retain();
    auto fn = _fn;
    if (fn) fn();
    release();
}

Show* Show::create() { return make<Show>(); }
void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return make<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    if (_target) _target->setVisible(!_target->isVisible());
}

Place* Place::create(const Vec2& p) {
    Place* a = make<Place>();
    a->_p = p;
    return a;
}
void Place::update(float) {
    if (_target) _target->setPosition(_p);
}

RemoveSelf* RemoveSelf::create() { return make<RemoveSelf>(); }
void RemoveSelf::update(float) {
    if (_target) _target->removeFromParentAndCleanup(true);
}

}  // namespace engine
