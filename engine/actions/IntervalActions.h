/*
 * Declares the timed actions built on ActionInterval: some change one property of a node, others
 * hold further actions and drive them. The create functions take no node, so anything that depends
 * on the node's state can only be read in startWithTarget, which must therefore come before
 * update. Sequence, Spawn and Repeat route update(float) into progress(double), so both entries
 * run the same code. RepeatForever stands apart by overriding step.
 */
#pragma once
// Actions that take time: moves, jumps, scales, turns, fades, tints, blinks,
// splines, and the composites that order them.
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float d);
    void update(float) override {}
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float d, const Vec2& delta);
    bool init(float d, const Vec2& delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float d, const Vec2& end);
    // Takes the same parameters as MoveBy::init, but the vector is a position rather than an
    // offset. On a MoveTo this one hides the inherited one, and mixing them up compiles without
    // complaint.
    bool init(float d, const Vec2& end);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    Vec2 _end;
};

class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float d, const Vec2& delta, float height, int jumps);
    bool init(float d, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    Vec2 _delta, _start;
    float _height = 0;
    int _jumps = 1;
};

// Has no update or init of its own. JumpBy::update does the moving, so startWithTarget has to
// leave the inherited fields ready for it; the inherited init does not set _end.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float d, const Vec2& end, float height, int jumps);
    void startWithTarget(Node* t) override;

private:
    Vec2 _end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float d, float s);
    static ScaleTo* create(float d, float sx, float sy);
    bool init(float d, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    float _endX = 1, _endY = 1, _startX = 1, _startY = 1;
};

// Inherits ScaleTo::update, so whatever sets it apart from ScaleTo has to be settled by the time
// startWithTarget returns.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float d, float s);
    static ScaleBy* create(float d, float sx, float sy);
    void startWithTarget(Node* t) override;

private:
    float _byX = 1, _byY = 1;
};

// Turns the shorter way round and ends exactly on the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float d, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    // The turn is signed: from 350 to 10 degrees the shorter way is +20, not -340.
    float _end = 0, _start = 0, _diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float d, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    float _by = 0, _start = 0;
};

class FadeTo : public ActionInterval {
public:
    // Opacity is a byte, so a wider value is reduced modulo 256 on the way in: a computed 300
    // arrives as 44. Clamp before calling.
    static FadeTo* create(float d, uint8_t opacity);
    bool init(float d, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;

protected:
    uint8_t _end = 255, _start = 255;
};

struct FadeIn {
    static FadeTo* create(float d) { return FadeTo::create(d, 255); }
};
struct FadeOut {
    static FadeTo* create(float d) { return FadeTo::create(d, 0); }
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float d, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    Color3B _end, _start;
};

// Toggles visibility `times` times over the duration; restores it at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float d, int times);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;

private:
    int _times = 1;
    bool _originalVisible = true;
};

// Moves through control points on a cardinal spline; tension 0 is the loosest
// curve, 1 gives straight segments.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float d, const std::vector<Vec2>& points, float tension);
    void update(float t) override;
    // Static and free of action state. On a cardinal spline the segment runs from p1 to p2, while
    // p0 and p3 only shape the tangents at its ends.
    static Vec2 pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

protected:
    std::vector<Vec2> _points;
    float _tension = 0;
};

// The same with points relative to where the node starts.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float d, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* t) override;
    void update(float t) override;

private:
    Vec2 _start;
};

// Runs its parts one after the other; a part that ends mid-frame hands the
// rest of the frame's time to the next one.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // Lets the parts be listed directly, in order. No closing nullptr belongs here: A* cannot be
    // deduced from it, so such a call does not compile.
    template <class... A>
    static Sequence* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Sequence() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    // Precision lost in the float is not regained here: just below 1, floats lie about 6e-8 apart,
    // which over a one-hour sequence is about 0.2 ms.
    void update(float t) override { progress(t); }
    void progress(double t) override;

private:
    std::vector<FiniteTimeAction*> _actions;
    std::vector<double> _starts;
    std::size_t _current = 0;
    bool _currentStarted = false;
};

// Runs its parts together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... A>
    static Spawn* create(FiniteTimeAction* first, A*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }
    ~Spawn() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override { progress(t); }
    void progress(double t) override;

private:
    std::vector<FiniteTimeAction*> _actions;
    // Parts may end before the whole does: with parts of 1 s and 4 s, the first is over at t =
    // 0.25. Indexes must match _actions.
    std::vector<bool> _done;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override { progress(t); }
    void progress(double t) override;

private:
    FiniteTimeAction* _inner = nullptr;
    unsigned _times = 1, _count = 0;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    // Takes elapsed time instead of overriding progress: without an end there is no fraction of a
    // whole to pass on.
    void step(double dt) override;
    // Never reports the end, so the action goes on until something outside stops it.
    bool isDone() const override { return false; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
};

}  // namespace engine
