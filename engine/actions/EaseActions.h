/*
 * Makes an interval action speed up, slow down or swing past its end by passing its time fraction
 * through a curve. ActionEase does the work; the small structs only pick a curve and return an
 * ActionEase.
 */
#pragma once
// Wraps an interval action and bends its time with an easing curve.
#include <functional>

#include "engine/actions/Easing.h"
#include "engine/actions/IntervalActions.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    // The inner action must not be null; it is retained, and its duration is copied here, once.
    static ActionEase* create(ActionInterval* inner, std::function<float(float)> curve);
    ~ActionEase() override;
    void startWithTarget(Node* t) override;
    void stop() override;
    // Both entry points lead to the curve, so a call in float precision is bent too.
    void update(float t) override { progress(t); }
    void progress(double t) override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    ActionInterval* _inner = nullptr;
    std::function<float(float)> _curve;
};

#define ENGINE_EASE(Name, fn)                                                                        \
    struct Name {                                                                                    \
        static ActionEase* create(ActionInterval* a) { return ActionEase::create(a, easing::fn); }  \
    };
ENGINE_EASE(EaseSineIn, sineIn)
ENGINE_EASE(EaseSineOut, sineOut)
ENGINE_EASE(EaseSineInOut, sineInOut)
ENGINE_EASE(EaseBackIn, backIn)
ENGINE_EASE(EaseBackOut, backOut)
ENGINE_EASE(EaseBackInOut, backInOut)
ENGINE_EASE(EaseBounceIn, bounceIn)
ENGINE_EASE(EaseBounceOut, bounceOut)
ENGINE_EASE(EaseElasticOut, elasticOut)
ENGINE_EASE(EaseQuadIn, quadIn)
ENGINE_EASE(EaseQuadOut, quadOut)
#undef ENGINE_EASE

struct EaseIn {
    // At rate 2, half the time gives 0.25 of the way.
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, [rate](float t) { return easing::powIn(t, rate); });
    }
};
struct EaseOut {
    // At rate 2, half the time gives about 0.71 of the way.
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, [rate](float t) { return easing::powOut(t, rate); });
    }
};
struct EaseInOut {
    static ActionEase* create(ActionInterval* a, float rate) {
        return ActionEase::create(a, [rate](float t) { return easing::powInOut(t, rate); });
    }
};

}  // namespace engine
