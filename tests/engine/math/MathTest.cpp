/*
 * Checks the engine's rotation, scalar and vector helpers against values worked out by hand, with
 * angles in degrees. Rotations are built with Euler and judged in one of three ways: through the
 * angles EulerAngles reads back, through the axes they turn, or through Angle, which ignores how a
 * rotation is written. A mistake in Euler, EulerAngles or Angle can therefore show up in the tests
 * of LookRotation, RotateTowards and the blends too. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

namespace {

using namespace engine;

// The tolerance is absolute and applies to each component, and a NaN component fails. Failures are
// reported at the lines in here, so callers that loop add a SCOPED_TRACE to name the case.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, EulerAnglesInvertsEuler)
{
    struct Case {
        Vector3 in;
        Vector3 out;
    };
    // Angles come back in 0 to 360, so a pitch of -10 reads as 350 and a yaw of 370 as 10. The
    // input pitches stay between -90 and 90, since a rotation pitched further also has a second
    // set of angles within that range.
    const Case cases[] = {
        {{30, 45, 60}, {30, 45, 60}}, {{-10, 200, 5}, {350, 200, 5}}, {{0, 0, 0}, {0, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{89, 10, 20}, {89, 10, 20}},   {{-60, 370, -30}, {300, 10, 330}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.in.x << "," << c.in.y << "," << c.in.z);
        ExpectNear(EulerAngles(Euler(c.in)), c.out, 2e-3f);
    }
}

TEST(MathTest, EulerAnglesAtThePolesStillDescribeTheRotation)
{
    // At pitch +-90 yaw and roll share an axis; the angles returned differ but must rebuild the
    // same rotation.
    for (const Vector3 in : {Vector3{90, 30, 20}, Vector3{-90, 100, -40}, Vector3{90, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "euler " << in.x << "," << in.y << "," << in.z);
        const Quaternion q = Euler(in);
        const Vector3 angles = EulerAngles(q);
        // For {90, 30, 20} the roll undoes part of the yaw, so {90, 10, 0} is the same rotation;
        // at -90 the two add up, and {-90, 100, -40} matches a yaw of 60. Only the rebuilt
        // rotation can be compared.
        EXPECT_LT(Angle(Euler(angles), q), 0.01f);
        EXPECT_EQ(angles.z, 0.0f);
    }
}

TEST(MathTest, AxesFollowTheLeftHandedConvention)
{
    const Quaternion yaw90 = Euler(0, 90, 0);
    ExpectNear(Forward(yaw90), {1, 0, 0});
    ExpectNear(Right(yaw90), {0, 0, -1});
    ExpectNear(yaw90 * Vector3Forward, {1, 0, 0});
    // Positive pitch looks down, positive roll tips the right side down... as the Y*X*Z order says.
    ExpectNear(Forward(Euler(90, 0, 0)), {0, -1, 0});
    ExpectNear(Up(Euler(0, 0, 90)), {-1, 0, 0});
    // Yaw is applied last (outermost): pitch first, then the yaw turns the pitched forward.
    ExpectNear(Forward(Euler(45, 90, 0)), {0.70710678f, -0.70710678f, 0});
}

TEST(MathTest, AngleBetweenRotations)
{
    EXPECT_EQ(Angle(QuaternionIdentity, QuaternionIdentity), 0.0f);
    EXPECT_EQ(Angle(QuaternionIdentity, -QuaternionIdentity), 0.0f);  // q and -q are one rotation
    EXPECT_NEAR(Angle(QuaternionIdentity, Euler(0, 90, 0)), 90.0f, 1e-3f);
    // The smaller way round counts: 20, not 340.
    EXPECT_NEAR(Angle(Euler(0, 10, 0), Euler(0, 350, 0)), 20.0f, 1e-3f);
    EXPECT_NEAR(Angle(QuaternionIdentity, Euler(0, 180, 0)), 180.0f, 1e-3f);
}

TEST(MathTest, LookRotationMapsForwardAndKeepsUp)
{
    const Vector3 dir = glm::normalize(Vector3{1, 0.5f, -2});
    const Quaternion q = LookRotation(Vector3{1, 0.5f, -2});
    ExpectNear(Forward(q), dir);
    EXPECT_NEAR(Right(q).y, 0.0f, 1e-5f);  // no roll
    EXPECT_GT(Up(q).y, 0.0f);
    ExpectNear(EulerAngles(LookRotation({1, 0, 0})), {0, 90, 0}, 1e-3f);
    ExpectNear(EulerAngles(LookRotation({0, 0, -1})), {0, 180, 0}, 1e-3f);

    // Degenerate inputs give a usable rotation, never NaN.
    const Quaternion zero = LookRotation({0, 0, 0});
    EXPECT_EQ(Angle(zero, QuaternionIdentity), 0.0f);
    // Straight up or down is parallel to the up axis, which leaves the roll open, so only the
    // forward axis is checked.
    ExpectNear(Forward(LookRotation({0, 3, 0})), {0, 1, 0});
    ExpectNear(Forward(LookRotation({0, -1, 0})), {0, -1, 0});
}

TEST(MathTest, RotateTowardsStepsByAtMostTheGivenAngle)
{
    const Quaternion from = QuaternionIdentity;
    const Quaternion to = Euler(0, 170, 0);
    const Quaternion step = RotateTowards(from, to, 45);
    EXPECT_NEAR(Angle(from, step), 45.0f, 1e-3f);
    EXPECT_NEAR(Angle(step, to), 125.0f, 1e-3f);
    ExpectNear(EulerAngles(step), {0, 45, 0}, 1e-3f);

    EXPECT_EQ(Angle(RotateTowards(from, to, 500), to), 0.0f);  // never past the target
    // The short arc: from 10 to 350 degrees of yaw goes through 0.
    ExpectNear(EulerAngles(RotateTowards(Euler(0, 10, 0), Euler(0, 350, 0), 5)), {0, 5, 0}, 1e-3f);
}

TEST(MathTest, QuaternionBlendsTakeTheShortWay)
{
    const Quaternion a = Euler(0, 10, 0);
    const Quaternion b = -Euler(0, 50, 0);  // same rotation as +, on the far hemisphere
    ExpectNear(EulerAngles(LerpUnclamped(a, b, 0.5f)), {0, 30, 0}, 1e-2f);
    ExpectNear(EulerAngles(Slerp(a, b, 0.5f)), {0, 30, 0}, 1e-3f);
    ExpectNear(EulerAngles(Slerp(a, b, 2.0f)), {0, 50, 0}, 1e-3f);  // clamped
    // Halfway, a plain blend already points the right way. At 0.3 its length would be about 0.987,
    // so this shows that the result is normalized.
    EXPECT_NEAR(glm::length(LerpUnclamped(a, b, 0.3f)), 1.0f, 1e-6f);
    ExpectNear(EulerAngles(AngleAxis(90, {0, 5, 0})), {0, 90, 0}, 1e-3f);
    EXPECT_EQ(Angle(AngleAxis(90, {0, 0, 0}), QuaternionIdentity), 0.0f);
}

TEST(MathTest, ScalarHelpers)
{
    EXPECT_EQ(Lerp(2, 4, 1.5f), 4.0f);
    EXPECT_EQ(LerpUnclamped(2, 4, 1.5f), 5.0f);
    EXPECT_EQ(InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(InverseLerp(2, 4, 9), 1.0f);
    // An empty range gives 0 instead of dividing by zero.
    EXPECT_EQ(InverseLerp(3, 3, 3), 0.0f);
    EXPECT_EQ(MoveTowards(1, 2, 0.25f), 1.25f);
    EXPECT_EQ(MoveTowards(1, 2, 5), 2.0f);
    EXPECT_EQ(MoveTowards(1, -2, 0.5f), 0.5f);
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Repeat(725, 360), 5.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20.0f);
    // 540 wraps to 180, and the half turn keeps its positive sign.
    EXPECT_FLOAT_EQ(DeltaAngle(0, 540), 180.0f);
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
}

TEST(MathTest, RoundHalvesToEven)
{
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // 1.2345f and 0.285f are stored just above and just below their halfway points.
    const Case cases[] = {
        {2.5f, 0, 2.0f},    {3.5f, 0, 4.0f},      {-2.5f, 0, -2.0f},  {2.6f, 0, 3.0f},  {0.125f, 2, 0.12f},
        {0.375f, 2, 0.38f}, {1.2345f, 3, 1.235f}, {0.285f, 2, 0.28f}, {7.0f, -3, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_FLOAT_EQ(Round(c.value, c.decimals), c.expected);
    }
}

TEST(MathTest, VectorHelpers)
{
    EXPECT_EQ(Normalize(Vector3Zero), Vector3Zero);
    ExpectNear(Normalize({0, 0, 4}), Vector3Forward);
    ExpectNear(ClampMagnitude({3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(ClampMagnitude({0.3f, 0.4f, 0}, 1), {0.3f, 0.4f, 0});
    ExpectNear(MoveTowards(Vector3Zero, {10, 0, 0}, 3), {3, 0, 0});
    ExpectNear(MoveTowards(Vector3Zero, {1, 0, 0}, 3), {1, 0, 0});
    // The normal need not be unit length: 10 / 25 * 5 takes away exactly the 2 in y.
    ExpectNear(ProjectOnPlane({1, 2, 3}, {0, 5, 0}), {1, 0, 3});
    ExpectNear(ProjectOnPlane({1, 2, 3}, Vector3Zero), {1, 2, 3});
    EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {1, 4, 5}), 5.0f);
}

}  // namespace
