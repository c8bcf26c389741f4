/*
 * Checks the easing functions against a table of midpoint values, and keyed animation curves at
 * points inside and outside their range. The table test first compares the number of rows with the
 * number of enumerators, then samples each curve at both ends, in the middle and beyond the ends.
 * These are plain calls that need no world and share no state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "platform/tween/curve.hpp"
#include "platform/tween/ease.hpp"

using namespace engine;

namespace {

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// Reference values of the standard curves at the midpoint.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},       {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},
    {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.133975f},     {Ease::OutCirc, 0.866025f},
    {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
    {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

TEST(Ease, EveryCurveRunsFromZeroToOneThroughItsMidpoint) {
    int described = 0;
    // Calls the lambda once for each enumerator that Boost.Describe knows of Ease. A curve added
    // to the enum without a row here makes the counts differ, and the ASSERT stops the test before
    // the loop.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<Ease>>(
        [&](auto) { ++described; });
    ASSERT_EQ(described, static_cast<int>(std::size(kCases)))
        << "a curve is missing from the table";
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        // The table holds rounded decimals, so the midpoint is compared with a tolerance. In and
        // out forms mirror each other: InCubic gives 0.5 cubed, 0.125, and OutCubic gives 1 -
        // 0.125 = 0.875.
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1.0f), 1.0f);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -1.0f), 0.0f) << "progress is clamped";
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 2.0f), 1.0f);
    }
}

TEST(Ease, OutBackOvershootsAndInOutCurvesAreSymmetric) {
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, EaseValue(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    // An in-out curve is symmetric about its midpoint, so the values at t and 1 - t add up to 1.
    // InOutQuad gives 0.08 at 0.2 and 0.92 at 0.8.
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutBack, Ease::InOutBounce})
        EXPECT_NEAR(EaseValue(e, 0.2f) + EaseValue(e, 0.8f), 1.0f, 1e-5f) << EaseName(e);
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsOutside) {
    // The arguments are start time, start value, end time and end value. The line rises by 2 per
    // unit of time, so it is at 2 at time 1.
    const AnimationCurve line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1.0f), 2.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(5.0f), 4.0f);

    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f) << "flat tangents start slowly";

    const float inf = std::numeric_limits<float>::infinity();
    // A key is time, value, incoming tangent and outgoing tangent. The infinite ones are on the
    // two sides that face the segment between the keys.
    AnimationCurve step{{{0, 1, 0, inf}, {1, 5, inf, 0}}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1.0f) << "an infinite tangent holds the left value";
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3.0f), 0.0f);
}

}  // namespace
