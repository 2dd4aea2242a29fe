#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "engine/core/Random.h"

namespace {

using engine::Random;

std::vector<float> Draws(std::uint64_t seed)
{
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(Random::insideUnitSphere().x);
    }
    return out;
}

TEST(RandomTest, SameSeedGivesTheSameSequence)
{
    const auto first = Draws(1234);
    EXPECT_EQ(Draws(1234), first);
    EXPECT_NE(Draws(1235), first);
}

TEST(RandomTest, SeedFixesTheValuesOnEveryPlatform)
{
    // The generator's output is fixed by the standard and the mappings are our own, so these exact
    // values must come out of any compiler; a change here breaks recorded replays.
    Random::InitState(42);
    EXPECT_EQ(Random::NextBits(), 13930160852258120406ull);
    const std::array<int, 5> ints{Random::Range(0, 100), Random::Range(0, 100), Random::Range(0, 100),
                                  Random::Range(0, 100), Random::Range(0, 100)};
    EXPECT_EQ(ints, (std::array<int, 5>{24, 50, 62, 81, 28}));
}

TEST(RandomTest, DrawsStayInsideTheirBounds)
{
    Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        const int n = Random::Range(-3, 4);
        ASSERT_GE(n, -3);
        ASSERT_LT(n, 4);
        sawMin |= n == -3;

        const float f = Random::Range(0.1f, 0.7f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.7f);

        const float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);

        const auto p = Random::insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        const auto c = Random::insideUnitCircle();
        ASSERT_LE(glm::dot(c, c), 1.0f);
    }
    EXPECT_TRUE(sawMin);
}

TEST(RandomTest, FloatRangeWithMinAboveMaxStaysBetweenTheTwo)
{
    Random::InitState(3);
    for (int i = 0; i < 5000; ++i) {
        const float f = Random::Range(0.5f, 0.2f);
        ASSERT_GE(f, 0.2f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(RandomTest, IntRangeWithMaxNotAboveMinReturnsMin)
{
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    EXPECT_EQ(Random::Range(-1, -7), -1);
    // The widest range does not overflow.
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, SmallIntRangeIsRoughlyUniform)
{
    Random::InitState(2024);
    std::array<int, 3> counts{};
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<std::size_t>(Random::Range(0, 3))];
    for (const int count : counts) {
        EXPECT_NEAR(count, kDraws / 3, 400);  // about 5 standard deviations
    }
}

TEST(RandomTest, UnitSphereFillsTheBallNotJustTheShell)
{
    // For a uniform ball, a point falls inside radius 0.5 one time in eight.
    Random::InitState(11);
    int inner = 0;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        const auto p = Random::insideUnitSphere();
        if (glm::dot(p, p) <= 0.25f) ++inner;
    }
    EXPECT_NEAR(static_cast<double>(inner) / kDraws, 0.125, 0.01);
}

}  // namespace
