/*
 * Covers the small helpers for transforms, vectors and lists: laying out children, fanning
 * directions, setting one axis, parsing and rounding vectors, picking list elements and measuring
 * a navigation path. Tests that need objects build their own headless world, while the vector and
 * list tests work on plain values. Expected positions and angles are written out as numbers, so a
 * change of formula shows up directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavTestLevel.h"
#include "game/DorskExtension/Common/ListExtension.h"
#include "game/DorskExtension/Common/ObjectsSort.h"
#include "game/DorskExtension/Common/TransformExtension.h"
#include "game/DorskExtension/Common/Vector3Extension.h"
#include "support/HeadlessWorld.h"

using namespace engine;
using DorskExtension::ListExtension;
using DorskExtension::TransformExtension;
using DorskExtension::Vector3Extension;

namespace {

// Angle about the vertical in degrees, from -180 to 180: 0 along +Z and 90 along +X, which is why
// x is the first argument of atan2.
float YawOf(Vector3 direction)
{
    return glm::degrees(std::atan2(direction.x, direction.z));
}

}  // namespace

TEST(TransformExtensionTest, SortChildLaysOutRowsAndColumns)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& parent = headless.Create("Row");
    for (int i = 0; i < 3; ++i) {
        GameObject& child = headless.Create("c" + std::to_string(i), &parent.transform());
        // The x and y of 5 must be overwritten by the layout, while the differing z values show
        // that depth is kept.
        child.transform().SetLocalPosition({5.f, 5.f, static_cast<float>(i)});
    }
    auto& sorter = parent.AddComponent<DorskExtension::ObjectsSort>();
    sorter.distanceBetweenList = 2.f;
    sorter.isHorizontal = true;
    sorter.Sort();
    for (int i = 0; i < 3; ++i) {
        // Three children 2 apart span 4, so the row is centred on the parent: x is -2, 0 and 2.
        EXPECT_EQ(parent.transform().GetChild(i)->localPosition(), Vector3(-2.f + 2.f * i, 0.f, i));
    }
    TransformExtension::SortChild(parent.transform(), 2.f, false);
    for (int i = 0; i < 3; ++i) {
        // A column runs downwards from the first child: y is 2, 0 and -2, and the x left by the
        // row layout goes back to 0.
        EXPECT_EQ(parent.transform().GetChild(i)->localPosition(), Vector3(0.f, 2.f - 2.f * i, i));
    }

    GameObject& single = headless.Create("Single");
    GameObject& only = headless.Create("only", &single.transform());
    only.transform().SetLocalPosition({3.f, 3.f, 1.f});
    TransformExtension::SortChild(single.transform(), 2.f, true);
    EXPECT_EQ(only.transform().localPosition(), Vector3(0.f, 0.f, 1.f));
}

TEST(TransformExtensionTest, ConeDirectionsFanAboutTheVertical)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& attacker = headless.Create("Attacker");
    attacker.transform().SetEulerAngles({0.f, 90.f, 0.f});  // facing +X
    struct Case {
        float angle;
        int rays;
        std::vector<float> yaws;  // relative to the forward direction
    };
    // The two edges come first, then one direction per ray at -angle + i * (2 * angle / rays),
    // counting i from 1. For 60 degrees and 3 rays the step is 40, giving -20, 20 and 60, so the
    // last ray repeats the right edge. Zero or negative ray counts leave just the edges.
    for (const Case& c : {Case{45.f, 2, {-45.f, 45.f, 0.f, 45.f}}, Case{30.f, 0, {-30.f, 30.f}},
                          Case{30.f, -3, {-30.f, 30.f}}, Case{60.f, 3, {-60.f, 60.f, -20.f, 20.f, 60.f}}}) {
        SCOPED_TRACE(c.rays);
        auto directions = TransformExtension::GetConeDirectionVectors(attacker.transform(), c.angle, c.rays);
        ASSERT_EQ(directions.size(), c.yaws.size());
        for (size_t i = 0; i < directions.size(); ++i) {
            // Taking off the 90 degrees of the facing needs no wrapping, as the yaws here run from
            // 30 to 150.
            EXPECT_NEAR(YawOf(directions[i]) - 90.f, c.yaws[i], 1e-3f);
            EXPECT_NEAR(directions[i].y, 0.f, 1e-6f);
        }
    }
}

TEST(TransformExtensionTest, AxisSettersKeepTheOtherComponents)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& parent = headless.Create("Parent");
    // The offset parent makes world and local positions differ: world x 1 is local x -9, so a
    // setter working in the wrong space would show.
    parent.transform().SetPosition({10.f, 0.f, 0.f});
    GameObject& object = headless.Create("Object", &parent.transform());
    Transform& t = object.transform();
    t.SetPosition({1.f, 2.f, 3.f});
    TransformExtension::SetYPos(t, 7.f);
    EXPECT_EQ(t.position(), Vector3(1.f, 7.f, 3.f));
    TransformExtension::SetZLocalPos(t, 4.f);
    EXPECT_EQ(t.localPosition(), Vector3(-9.f, 7.f, 4.f));
    TransformExtension::SetXLocalScale(t, 2.f);
    EXPECT_EQ(t.localScale(), Vector3(2.f, 1.f, 1.f));
    TransformExtension::SetZEulerAngle(t, 30.f);
    EXPECT_NEAR(t.eulerAngles().z, 30.f, 1e-3f);
}

TEST(Vector3ExtensionTest, ToVector3ReadsBracketedAndPlainText)
{
    struct Case {
        const char* text;
        Vector3 expected;
    };
    // Brackets are optional but must be closed. Text with fewer than three numbers, or a part that
    // is no number, gives the zero vector as a whole, not a partly filled one; a fourth number is
    // ignored.
    for (const Case& c : {Case{"(1.5, 2, 3)", {1.5f, 2.f, 3.f}}, Case{"1,2,3", {1.f, 2.f, 3.f}},
                          Case{"-1.25,0,1e2", {-1.25f, 0.f, 100.f}}, Case{"1,2", {0.f, 0.f, 0.f}},
                          Case{"1,x,3", {0.f, 0.f, 0.f}}, Case{"", {0.f, 0.f, 0.f}},
                          Case{"(1,2,3", {0.f, 0.f, 0.f}}, Case{"1,2,3,4", {1.f, 2.f, 3.f}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Vector3Extension::ToVector3(c.text), c.expected);
    }
}

TEST(Vector3ExtensionTest, RandomInRangeStaysInsideEachAxis)
{
    // A fixed seed makes the 500 draws the same on each run.
    Random::InitState(7);
    for (int i = 0; i < 500; ++i) {
        // The last three arguments are half-widths about the centre: x is 10 ± 1, z is -3 ± 2, and
        // a width of 0 leaves y exactly at 5.
        Vector3 p = Vector3Extension::GetRandomInRange({10.f, 5.f, -3.f}, 1.f, 0.f, 2.f);
        EXPECT_GE(p.x, 9.f);
        EXPECT_LE(p.x, 11.f);
        EXPECT_EQ(p.y, 5.f);
        EXPECT_GE(p.z, -5.f);
        EXPECT_LE(p.z, -1.f);
    }
    // 1.25 and 2.75 are exact in binary and so true ties; they go to the even digit, 1.2 and 2.8.
    EXPECT_EQ(Vector3Extension::Round({1.25f, 2.75f, -0.5f}, 1), Vector3(1.2f, 2.8f, -0.5f));
}

TEST(ListExtensionTest, RandomElementOfEmptyListIsEmpty)
{
    std::vector<int*> none;
    // For a list of pointers the empty result is null, so callers can test for it.
    EXPECT_EQ(ListExtension::RandomElement(none), nullptr);
    std::vector<int> some{4, 5, 6};
    int picked = ListExtension::RandomElement(some);
    EXPECT_TRUE(picked >= 4 && picked <= 6);
    auto copy = ListExtension::Clone(some);
    copy.push_back(7);
    EXPECT_EQ(some.size(), 3u);
}

TEST(TransformExtensionTest, NavmeshPathMagnitudeSumsTheCornersAndIsZeroWithoutAPath)
{
    tavrin::test::HeadlessWorld headless;
    auto& navigation = headless.world().Subsystem<NavMeshWorld>();
    ASSERT_NE(navigation.Bake(tavrin::test::NavTestLevel(), NavMeshBuildSettings{}, 1), 0);
    GameObject& hider = headless.Create("Hider");
    hider.transform().SetPosition({2.f, 0.f, 0.f});
    const Vector3 behindTheWall{8.f, 0.f, 0.f};
    float length = TransformExtension::TotalNavmeshPathMagnitude(hider.transform(), behindTheWall);
    // The straight line from x 2 to x 8 is 6 long, so a length above 7 shows the path going round
    // the wall.
    EXPECT_GT(length, glm::distance(hider.transform().position(), behindTheWall) + 1.f);
    // A target far off the baked mesh gives exactly 0, not the straight distance.
    EXPECT_EQ(TransformExtension::TotalNavmeshPathMagnitude(hider.transform(), {100.f, 0.f, 100.f}), 0.f);
}
