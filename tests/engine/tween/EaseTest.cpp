/*
 * Pins down the easing curves: their ends, chosen values in between, and the conversion between
 * eases and names. The first test runs over AllEases, so an ease added to that list is checked
 * without a change here.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

using namespace engine;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne)
{
    for (Ease ease : AllEases()) {
        SCOPED_TRACE(std::string(ToString(ease)));
        // The comparison is exact on purpose: a curve that only comes close to 0 or 1 would leave
        // a finished tween slightly off its target.
        EXPECT_EQ(EvaluateEase(ease, 0.f), 0.f);
        EXPECT_EQ(EvaluateEase(ease, 1.f), 1.f);
        // Out-of-range times clamp, so a late frame never overshoots the end value.
        EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.f);
        EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.f);
        // Close to the ends the curves are continuous (no jump left at the pinned ends).
        EXPECT_NEAR(EvaluateEase(ease, 1e-4f), 0.f, 2e-2f);
        // The tolerance leaves room for steep ends: OutCirc at 1e-4 is already about 0.014.
        EXPECT_NEAR(EvaluateEase(ease, 1.f - 1e-4f), 1.f, 2e-2f);
    }
}

TEST(EaseTest, MidpointsFollowTheCurves)
{
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The values can be worked out by hand. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and OutCirc
    // at 0.5 is the root of 0.75. An In curve mirrors its Out curve: InBounce at 0.5 is 1 -
    // 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutSine, 1.f / 3.f, 0.5f},
        {Ease::OutCirc, 0.5f, 0.8660254f}, {Ease::OutBack, 0.5f, 1.0876975f},  // the overshoot above 1
        {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::OutElastic, 0.1f, 1.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EaseTest, NamesRoundTripAndParseWithoutCase)
{
    for (Ease ease : AllEases()) EXPECT_EQ(ParseEase(ToString(ease)), ease);
    EXPECT_EQ(ParseEase("outBack"), Ease::OutBack);
    EXPECT_EQ(ParseEase("INOUTSINE"), Ease::InOutSine);
    // Unknown and empty names give an empty optional, not the default ease, so the caller has to
    // choose what to do.
    EXPECT_FALSE(ParseEase("Wobble").has_value());
    EXPECT_FALSE(ParseEase("").has_value());
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}
