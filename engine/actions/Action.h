#pragma once
// Actions change a node over time. The frame loop steps them with the time
// since the last frame; composite actions drive their parts through update(t)
// with t in [0, 1], so their parts never accumulate rounding of their own.
#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    virtual void startWithTarget(Node* target);
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(double dt) = 0;
    // Sets the state at fraction t of the action (0 = start, 1 = end).
    virtual void update(float /*t*/) {}
    // The same in double precision; composites override it so that long
    // chains keep frame-exact timing.
    virtual void progress(double t) { update(static_cast<float>(t)); }
    virtual bool isDone() const { return true; }
    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int t) { _tag = t; }
    // True between startWithTarget and stop.
    bool isActive() const { return _active; }

protected:
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    bool _active = false;
};

class FiniteTimeAction : public Action {
public:
    double getDuration() const { return _duration; }

protected:
    double _duration = 0;
};

// Tolerance for float durations: 0.3f is 0.30000001, 18 frames of 1/60 s are
// 0.29999999999999993; both must mean the same frame.
constexpr double kTimeSlack = 1e-6;

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return _elapsed + kTimeSlack >= _duration; }
    double getElapsed() const { return _elapsed; }

protected:
    double _elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    bool isDone() const override { return _fired; }

protected:
    bool _fired = false;
};

}  // namespace engine
