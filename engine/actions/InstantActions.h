/*
 * Offers changes that happen in a single moment: their duration stays 0, so a sequence fires one
 * as soon as it gets there and goes straight on to the next.
 */
#pragma once
#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    // An empty function is allowed and does nothing.
    static CallFunc* create(const std::function<void()>& fn);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    std::function<void()> _fn;
    // Reset at each start, not at stop.
    bool _called = false;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float) override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    void update(float) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& p);
    void update(float) override;

private:
    Vec2 _p;
};

// Removes the node from its parent, with clean-up.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    void update(float) override;
};

}  // namespace engine
