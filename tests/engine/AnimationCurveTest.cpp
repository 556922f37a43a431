/*
 * Checks curve values at chosen times against known results, including times outside the keys, and
 * that keys may be added in any order.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"

using Engine::AnimationCurve;
using Engine::Keyframe;

// The quarter point of the ease is 3 × 0.0625 - 2 × 0.015625 = 0.15625. A curve without keys gives
// 0, and the three-key case asks for the time of its middle key and must return that key's value.
TEST(AnimationCurve, EvaluatesKnownShapes) {
    struct Case {
        AnimationCurve curve;
        float time;
        float expected;
    };
    const Case cases[] = {
        {AnimationCurve::Linear(0, 0, 1, 1), 0.25f, 0.25f},
        {AnimationCurve::Linear(0, 0, 1, 0.8f), 1.0f, 0.8f},
        {AnimationCurve::Linear(0, 0, 1, 1), -1.0f, 0.0f},  // holds the first value
        {AnimationCurve::Linear(0, 0, 1, 1), 2.0f, 1.0f},   // and the last
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},  // 3t^2 - 2t^3
        {AnimationCurve::Constant(0, 1, 0.4f), 0.7f, 0.4f},
        {AnimationCurve(), 0.5f, 0.0f},
        {AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.5f, 1.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << "t=" << c.time;
}

TEST(AnimationCurve, AddKeyKeepsTimeOrder) {
    AnimationCurve curve;
    curve.AddKey({1.0f, 2.0f, 2.0f, 2.0f});
    curve.AddKey({0.0f, 0.0f, 2.0f, 2.0f});
    ASSERT_EQ(curve.length(), 2);
    EXPECT_FLOAT_EQ(curve.keys().front().time, 0.0f);
    // Both tangents equal the slope from (0, 0) to (1, 2), so the curve is a straight line and its
    // middle is 1.
    EXPECT_NEAR(curve.Evaluate(0.5f), 1.0f, 1e-5f);
}
