#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/navigation/NavTestLevel.h"

using namespace engine;

namespace {

// The mesh sits on the floor or up to one cell height (0.1) above it.
constexpr float kFloorSlack = 0.15f;

class NavMeshQueryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_GT(navigation.Bake(tavrin::test::NavTestLevel(), {}, kLevel), 0); }

    static constexpr int64_t kLevel = 1;
    tavrin::test::HeadlessWorld headless;
    NavMeshWorld& navigation = headless.world().Subsystem<NavMeshWorld>();
};

TEST_F(NavMeshQueryTest, RayTowardsAWallThreeUnitsAwayStopsOneRadiusShortOfIt)
{
    // The wall face is at x = 4.75; the mesh edge, and so the hit, one agent radius (0.5) before it.
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::Raycast({1.75f, 0.f, 0.f}, {11.75f, 0.f, 0.f}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.distance, 2.5f, 0.05f);
    EXPECT_NEAR(hit.position.x, 4.25f, 0.05f);
    EXPECT_NEAR(hit.position.z, 0.f, 1e-3f);
    EXPECT_NEAR(hit.position.y, 0.f, kFloorSlack);
    EXPECT_NEAR(hit.normal.x, -1.f, 1e-3f);

    // Along the wall nothing is in the way, and the hit reports the end.
    EXPECT_FALSE(NavMesh::Raycast({1.75f, 0.f, -4.f}, {1.75f, 0.f, 4.f}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(hit.hit);
    EXPECT_EQ(hit.position, Vector3(1.75f, 0.f, 4.f));
    EXPECT_NEAR(hit.distance, 8.f, 0.05f);

    // Leaving the floor's edge counts as blocked too.
    EXPECT_TRUE(NavMesh::Raycast({0.f, 0.f, 5.f}, {0.f, 0.f, 30.f}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, 9.25f, 0.05f);
}

TEST_F(NavMeshQueryTest, PathAroundTheWallIsLongerThanTheStraightLine)
{
    const Vector3 from(2.f, 0.f, 0.f), to(8.f, 0.f, 0.f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::length(path.corners.front() - from), 0.f, kFloorSlack);
    EXPECT_NEAR(glm::length(path.corners.back() - to), 0.f, kFloorSlack);
    // Every turn is past an end of the wall (z beyond +-6, less the float of the mesh).
    for (size_t i = 1; i + 1 < path.corners.size(); ++i) EXPECT_GE(std::abs(path.corners[i].z), 5.9f) << i;
    // Around the end at z = +-6 and back: at least twice the hypotenuse of 3 and 6.
    EXPECT_GT(NavMesh::PathLength(path), 2.f * std::sqrt(9.f + 36.f));
    EXPECT_GT(NavMesh::PathLength(path), glm::length(to - from) + 5.f);
}

TEST_F(NavMeshQueryTest, UnreachablePointsGivePartialOrNoPaths)
{
    // Inside the closed room: the mesh is there, the way is not; the path stops outside.
    const Vector3 inRoom(-6.f, 0.f, -6.f);
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({0.f, 0.f, 5.f}, inRoom, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(glm::length(path.corners.back() - inRoom), 2.5f);
    EXPECT_GT(NavMesh::PathLength(path), 0.f);

    // Far off any mesh: nothing at all, and a path that had corners is cleared.
    EXPECT_FALSE(NavMesh::CalculatePath({0.f, 0.f, 5.f}, {50.f, 0.f, 50.f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Invalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_EQ(NavMesh::PathLength(path), 0.f);

    // A start off the mesh is no better.
    EXPECT_FALSE(NavMesh::CalculatePath({0.f, 0.f, 30.f}, {0.f, 0.f, 5.f}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
}

TEST(NavMeshPathLengthTest, SumsTheLegsBetweenCorners)
{
    NavMeshPath path;
    EXPECT_EQ(NavMesh::PathLength(path), 0.f);
    path.corners = {{0.f, 0.f, 0.f}};
    EXPECT_EQ(NavMesh::PathLength(path), 0.f);
    path.corners = {{0.f, 0.f, 0.f}, {3.f, 0.f, 4.f}, {3.f, 0.f, 10.f}};
    path.status = NavMeshPathStatus::Partial;
    EXPECT_FLOAT_EQ(NavMesh::PathLength(path), 11.f);
}

TEST_F(NavMeshQueryTest, SamplePositionFindsTheNearestPointWithinTheDistance)
{
    struct Case {
        const char* what;
        Vector3 source;
        float maxDistance;
        int areaMask;
        bool found;
        Vector3 expected;
        float expectedDistance;
    };
    const Case cases[] = {
        {"1 above the floor", {2.f, 1.f, 2.f}, 1.5f, 1, true, {2.f, 0.f, 2.f}, 1.f},
        {"3 above, looking 2", {2.f, 3.f, 2.f}, 2.f, 1, false, {}, 0.f},
        {"3 above, looking 3.5", {2.f, 3.f, 2.f}, 3.5f, NavMesh::AllAreas, true, {2.f, 0.f, 2.f}, 3.f},
        {"beside the floor, edge 2.75 away, looking 2", {12.f, 0.f, 0.f}, 2.f, 1, false, {}, 0.f},
        {"beside the floor, looking 3", {12.f, 0.f, 0.f}, 3.f, 1, true, {9.25f, 0.f, 0.f}, 2.75f},
        {"inside the wall, looking 0.5", {5.f, 0.f, 0.f}, 0.5f, 1, false, {}, 0.f},
        {"inside the wall, looking 1", {5.f, 0.f, 0.f}, 1.f, 1, true, {4.25f, 0.f, 0.f}, 0.75f},
        {"no area in the mask", {2.f, 1.f, 2.f}, 1.5f, 0, false, {}, 0.f},
        {"no distance", {2.f, 0.f, 2.f}, 0.f, 1, false, {}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.source, hit, c.maxDistance, c.areaMask), c.found);
        EXPECT_EQ(hit.hit, c.found);
        if (c.found) {
            EXPECT_NEAR(hit.position.x, c.expected.x, 0.05f);
            EXPECT_NEAR(hit.position.z, c.expected.z, 0.05f);
            EXPECT_NEAR(hit.position.y, c.expected.y, kFloorSlack);
            EXPECT_NEAR(hit.distance, c.expectedDistance, kFloorSlack);
            EXPECT_LE(hit.distance, c.maxDistance);
        } else {
            EXPECT_EQ(hit.position, c.source);  // a safe value, never a point off in the distance
        }
    }
}

TEST_F(NavMeshQueryTest, NewestMeshAnswersAndRemovingOneFallsBackToTheOther)
{
    // A second copy of the level without its walls, loaded on top as during a level swap.
    constexpr int64_t kSwap = 2;
    ASSERT_GT(navigation.Bake(tavrin::test::OpenFloor(), {}, kSwap), 0);
    EXPECT_EQ(navigation.meshCount(), 2u);
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::Raycast({1.75f, 0.f, 0.f}, {8.f, 0.f, 0.f}, hit, NavMesh::AllAreas));

    EXPECT_TRUE(navigation.Remove(kSwap));
    EXPECT_FALSE(navigation.Remove(kSwap));
    EXPECT_TRUE(NavMesh::Raycast({1.75f, 0.f, 0.f}, {8.f, 0.f, 0.f}, hit, NavMesh::AllAreas));

    // Baking again for an owner replaces its mesh rather than adding one.
    ASSERT_GT(navigation.Bake(tavrin::test::OpenFloor(), {}, kLevel), 0);
    EXPECT_EQ(navigation.meshCount(), 1u);
    EXPECT_FALSE(NavMesh::Raycast({1.75f, 0.f, 0.f}, {8.f, 0.f, 0.f}, hit, NavMesh::AllAreas));
}

TEST_F(NavMeshQueryTest, BakeWithNothingUsableLogsAndDropsTheOwnersMesh)
{
    NavMeshBuildSettings noCells;
    noCells.cellSize = 0.f;
    struct Case {
        const char* what;
        std::vector<NavMeshSource> sources;
        NavMeshBuildSettings settings;
        const char* reason;
    };
    const Case cases[] = {
        {"no sources", {}, {}, "no geometry"},
        {"only a non-walkable box",
         {NavMeshSource::Box({}, {20.f, 1.f, 20.f}, QuaternionIdentity, false)},
         {},
         "nothing is walkable"},
        {"a zero cell size", tavrin::test::OpenFloor(), noCells, "settings"},
        {"a bad mesh index",
         {NavMeshSource::Mesh({{0.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}, {0, 1, 2})},
         {},
         "index"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(navigation.Bake(tavrin::test::NavTestLevel(), {}, kLevel), 0);
        headless.log().Clear();
        EXPECT_EQ(navigation.Bake(c.sources, c.settings, kLevel), 0);
        EXPECT_FALSE(navigation.HasMesh(kLevel));
        EXPECT_EQ(headless.log().Count(LogLevel::Warning), 1u);
        EXPECT_TRUE(headless.log().Contains(c.reason));
    }
}

TEST_F(NavMeshQueryTest, TriangleMeshesBakeWithEitherWinding)
{
    // A 10 x 10 floor at y = 2 as two triangles, one wound each way.
    std::vector<Vector3> vertices = {{0.f, 2.f, 0.f}, {10.f, 2.f, 0.f}, {10.f, 2.f, 10.f}, {0.f, 2.f, 10.f}};
    ASSERT_GT(navigation.Bake({NavMeshSource::Mesh(vertices, {0, 1, 2, 0, 3, 2},
                                                   glm::translate(Matrix4(1.f), {20.f, 0.f, 0.f}))},
                              {}, kLevel),
              0);
    NavMeshHit hit;
    for (Vector3 p : {Vector3(23.f, 2.5f, 7.f), Vector3(27.f, 2.5f, 3.f)}) {
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 1.f, 1)) << p.x;
        EXPECT_NEAR(hit.position.y, 2.f, kFloorSlack);
    }
}

TEST(NavMeshSurfaceTest, DisablingOrDestroyingTheSurfaceRemovesItsMesh)
{
    tavrin::test::HeadlessWorld headless;
    GameObject& level = headless.Create("Level");
    auto& surface = level.AddComponent<NavMeshSurface>();
    // Added without sources: nothing to bake until the level gives its geometry.
    EXPECT_FALSE(surface.hasMesh());
    surface.SetSources(tavrin::test::NavTestLevel());
    ASSERT_TRUE(surface.Bake());

    NavMeshHit hit;
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::SamplePosition({2.f, 1.f, 2.f}, hit, 1.5f, 1));
    EXPECT_TRUE(NavMesh::CalculatePath({2.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, NavMesh::AllAreas, path));

    surface.SetEnabled(false);
    EXPECT_FALSE(NavMesh::SamplePosition({2.f, 1.f, 2.f}, hit, 1.5f, 1));
    EXPECT_FALSE(NavMesh::CalculatePath({2.f, 0.f, 0.f}, {8.f, 0.f, 0.f}, NavMesh::AllAreas, path));
    EXPECT_TRUE(path.corners.empty());
    // With no mesh the way is never free: blocked where it starts.
    EXPECT_TRUE(NavMesh::Raycast({2.f, 0.f, 0.f}, {2.f, 0.f, 5.f}, hit, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, Vector3(2.f, 0.f, 0.f));
    EXPECT_FALSE(surface.Bake());

    // Enabling bakes again, as a scene load does; destroying removes it for good.
    surface.SetEnabled(true);
    EXPECT_TRUE(surface.hasMesh());
    EXPECT_TRUE(NavMesh::SamplePosition({2.f, 1.f, 2.f}, hit, 1.5f, 1));
    Object::Destroy(&level);
    headless.Step();
    EXPECT_EQ(headless.world().Subsystem<NavMeshWorld>().meshCount(), 0u);
    EXPECT_FALSE(NavMesh::SamplePosition({2.f, 1.f, 2.f}, hit, 1.5f, 1));
}

}  // namespace

TEST_F(NavMeshQueryTest, ALocatedStartAnswersAsThePointDoesAndGoesStaleWithItsMesh)
{
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    const Case cases[] = {
        {"around the wall", {2.f, 0.f, 0.f}, {8.f, 0.f, 0.f}},
        {"into the closed room", {0.f, 0.f, 5.f}, {-6.f, 0.f, -6.f}},
        // 0.3 from the wall face, in the strip the mesh keeps clear: the nearest mesh point is 0.2 away.
        {"from the wall's clearance", {4.45f, 0.f, 1.f}, {-2.f, 0.f, 8.f}},
        {"from above the floor", {0.f, 1.5f, 0.f}, {3.f, 0.f, -7.f}},
        {"from off the floor", {0.f, 0.f, 30.f}, {0.f, 0.f, 5.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshLocation at;
        const bool located = navigation.Locate(c.from, NavMesh::AllAreas, at);
        NavMeshPath byPoint, byLocation;
        EXPECT_EQ(navigation.CalculatePath(c.from, c.to, NavMesh::AllAreas, byPoint),
                  navigation.CalculatePath(at, c.to, NavMesh::AllAreas, byLocation));
        EXPECT_EQ(byPoint.status, byLocation.status);
        EXPECT_EQ(byPoint.corners, byLocation.corners);
        NavMeshHit rayByPoint, rayByLocation;
        EXPECT_EQ(navigation.Raycast(c.from, c.to, rayByPoint, NavMesh::AllAreas),
                  navigation.Raycast(at, c.to, rayByLocation, NavMesh::AllAreas));
        EXPECT_EQ(rayByPoint.position, rayByLocation.position);
        if (!located) {
            EXPECT_EQ(at.polygon, 0u);
            EXPECT_EQ(byPoint.status, NavMeshPathStatus::Invalid);
            continue;
        }
        ASSERT_FALSE(byPoint.corners.empty());
        EXPECT_EQ(byPoint.corners.front(), at.position);
    }

    NavMeshLocation clear;
    ASSERT_TRUE(navigation.Locate({4.45f, 0.f, 1.f}, NavMesh::AllAreas, clear));
    EXPECT_NEAR(clear.position.x, 4.25f, 0.02f);
    EXPECT_NEAR(clear.position.z, 1.f, 0.02f);

    // Baked again, the level is a new mesh: the old location finds nothing, as a point off the mesh.
    ASSERT_GT(navigation.Bake(tavrin::test::NavTestLevel(), {}, kLevel), 0);
    NavMeshPath path;
    EXPECT_FALSE(navigation.CalculatePath(clear, {-2.f, 0.f, 8.f}, NavMesh::AllAreas, path));
    NavMeshHit hit;
    EXPECT_TRUE(navigation.Raycast(clear, {-2.f, 0.f, 8.f}, hit, NavMesh::AllAreas));
    EXPECT_EQ(hit.position, clear.position);
    EXPECT_EQ(hit.distance, 0.f);
}
