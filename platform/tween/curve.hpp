#pragma once
// AnimationCurve: an authored curve of keyframes (time, value, in and out tangents) evaluated by
// cubic Hermite interpolation between neighbouring keys and held flat before the first and after
// the last key. An infinite tangent makes a step (the segment holds its left value). The tween
// engine uses a curve as a custom ease (progress 0..1 in, eased progress out); camera paths and
// other content use it for their own shaping. A plain value: copy it freely.
#include <vector>

#include <boost/describe/class.hpp>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};
BOOST_DESCRIBE_STRUCT(Keyframe, (), (time, value, inTangent, outTangent))

struct AnimationCurve {
    std::vector<Keyframe> keys;  // in increasing time

    // 0 for a curve without keys.
    float Evaluate(float time) const;
    bool Empty() const { return keys.empty(); }

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // From (t0, v0) to (t1, v1) with flat tangents at both ends: slow, fast, slow.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
};
BOOST_DESCRIBE_STRUCT(AnimationCurve, (), (keys))

}  // namespace engine
