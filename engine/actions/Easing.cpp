/*
 * Maps a time fraction to a progress fraction with closed formulas that keep no state between
 * calls.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t) { return t; }
float quadIn(float t) { return t * t; }
float quadOut(float t) { return -t * (t - 2); }
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
float sineOut(float t) { return std::sin(t * kPi / 2); }
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }
// Pulls back below 0 before moving on: t = 0.5 gives about -0.088.
float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) {
    t -= 1;
    return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
    const float s = kBack * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((s + 1) * t - s)) / 2;
    t -= 2;
    return (t * t * ((s + 1) * t + s)) / 2 + 1;
}
// Four parabola pieces that meet at 1. After the first, which rises from 0, the dips reach down to
// 0.75, 0.9375 and 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
float bounceIn(float t) { return 1 - bounceOut(1 - t); }
float elasticOut(float t) {
    // The ends are pinned because the formula alone would give about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const float period = 0.3f;
    return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * kPi * 2 / period) + 1;
}
float powIn(float t, float rate) { return std::pow(t, rate); }
float powOut(float t, float rate) { return std::pow(t, 1 / rate); }
float powInOut(float t, float rate) {
    // Doubling t splits the curve at the middle; at rate 2, t = 0.75 becomes 1.5 and gives 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

}  // namespace engine::easing
