/*
 * Stateless curves for bending an action's time, where the back and elastic ones leave the range 0
 * to 1 on the way.
 */
#pragma once
// Easing curves: f(0) = 0, f(1) = 1.
namespace engine::easing {

float linear(float t);
float quadIn(float t);
float quadOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float bounceOut(float t);
float bounceIn(float t);
float elasticOut(float t);
float powIn(float t, float rate);
float powOut(float t, float rate);
float powInOut(float t, float rate);

}  // namespace engine::easing
