/*
 * Evaluates keyframe curves: the ends are handled first, then a binary search finds the segment
 * and the cubic Hermite basis blends its two values and tangents.
 */
#include "platform/tween/curve.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The segment [a, b] holding `time`.
    auto it = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // With sorted keys the two tests above leave a time strictly inside the curve, so both
    // neighbours exist.
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    // Tested before the polynomial, where zero times an infinite tangent would give NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}}};
}

}  // namespace engine
