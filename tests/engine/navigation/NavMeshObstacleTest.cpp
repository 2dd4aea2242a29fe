#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/navigation/NavTestLevel.h"

using namespace engine;

namespace {

// Seen from above, from p to the nearest point of an axis-aligned box (0 inside).
float DistanceToBox(Vector3 p, Vector3 center, Vector3 size)
{
    const float dx = std::max(std::abs(p.x - center.x) - size.x / 2.f, 0.f);
    const float dz = std::max(std::abs(p.z - center.z) - size.z / 2.f, 0.f);
    return std::sqrt(dx * dx + dz * dz);
}

// The least distance, seen from above, between the box and the path's legs (sampled every 5 cm).
float Clearance(const NavMeshPath& path, Vector3 center, Vector3 size)
{
    float least = 1e9f;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 0.05f));
        for (int s = 0; s <= steps; ++s)
            least = std::min(least, DistanceToBox(a + (b - a) * (float(s) / float(steps)), center, size));
    }
    return least;
}

// Whether the mesh has open floor right under the point (within 2 cm seen from above).
bool Open(Vector3 point)
{
    NavMeshHit hit;
    return NavMesh::SamplePosition(point, hit, 0.2f, NavMesh::AllAreas) &&
           std::hypot(hit.position.x - point.x, hit.position.z - point.z) < 0.02f;
}

// Points every quarter metre over the box grown by the agent radius, none on its edge.
std::vector<Vector3> Grid(Vector3 center, Vector3 size, float radius)
{
    std::vector<Vector3> points;
    for (float x = -size.x / 2.f - radius + 0.125f; x < size.x / 2.f + radius; x += 0.25f)
        for (float z = -size.z / 2.f - radius + 0.125f; z < size.z / 2.f + radius; z += 0.25f)
            points.push_back({center.x + x, 0.f, center.z + z});
    return points;
}

class NavMeshObstacleTest : public ::testing::Test {
protected:
    GameObject& AddCrate(Vector3 center, Vector3 size)
    {
        GameObject& crate = headless.Create("Crate");
        crate.transform().SetParent(&level.transform(), false);
        crate.transform().SetPosition(center);
        crate.transform().SetLocalScale(size);
        crate.AddComponent<NavMeshObstacle>();
        return crate;
    }
    NavMeshWorld& navigation() { return headless.world().Subsystem<NavMeshWorld>(); }

    tavrin::test::HeadlessWorld headless;
    GameObject& level = headless.Create("Level");
    NavMeshSurface& surface = level.AddComponent<NavMeshSurface>();
};

TEST_F(NavMeshObstacleTest, PathsRaysAndSamplesGoRoundAStandingCrateAndStraightThroughOnceItIsGone)
{
    const Vector3 center(0.f, 0.5f, 0.f), size(2.f, 1.f, 1.f);
    const Vector3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    const float radius = surface.settings().agentRadius;
    struct Case {
        const char* name;
        bool standingAtTheBake;  // else inactive at the bake, as a level's crates are, and set up after
    };
    for (Case c : {Case{"standing at the bake", true}, Case{"set up after the bake", false}}) {
        SCOPED_TRACE(c.name);
        GameObject& crate = AddCrate(center, size);
        crate.SetActive(c.standingAtTheBake);
        surface.SetSources(tavrin::test::OpenFloor());
        ASSERT_TRUE(surface.Bake());
        crate.SetActive(true);

        // Closed over all the box grown by the radius.
        for (Vector3 p : Grid(center, size, radius)) EXPECT_FALSE(Open(p)) << p.x << ", " << p.z;
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::Raycast(from, to, hit, NavMesh::AllAreas));
        EXPECT_NEAR(hit.position.z, -0.5f - radius, 0.05f) << "stopped a radius short of the crate";
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
        EXPECT_GE(Clearance(path, center, size), radius - 0.02f);
        EXPECT_GT(NavMesh::PathLength(path), 10.5f);
        // A way to the crate itself, as to a box to break, ends beside it.
        ASSERT_TRUE(NavMesh::CalculatePath(from, {center.x, 0.f, center.z}, NavMesh::AllAreas, path));
        EXPECT_NEAR(DistanceToBox(path.corners.back(), center, size), radius, 0.05f);
        // Asked for a point inside, sampling answers the nearest point outside the grown box.
        EXPECT_TRUE(NavMesh::SamplePosition({0.2f, 0.f, 0.1f}, hit, 3.f, NavMesh::AllAreas));
        EXPECT_GE(DistanceToBox(hit.position, center, size), radius - 0.02f);
        // An agent sent across walks round it too.
        GameObject& bot = headless.Create("Bot");
        bot.transform().SetPosition(from);
        NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
        ASSERT_TRUE(agent.SetDestination(to));
        float least = 1e9f;
        for (int frame = 0; frame < 300; ++frame) {
            headless.Step();
            least = std::min(least, DistanceToBox(bot.transform().position(), center, size));
        }
        EXPECT_NEAR(glm::length(bot.transform().position() - to), 0.f, 0.2f) << "it arrived";
        EXPECT_GE(least, radius - 0.02f);

        // Broken: the way is straight again.
        crate.SetActive(false);
        EXPECT_FALSE(NavMesh::Raycast(from, to, hit, NavMesh::AllAreas));
        ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
        for (const Vector3& corner : path.corners) EXPECT_NEAR(corner.x, 0.f, 0.05f);
        EXPECT_NEAR(NavMesh::PathLength(path), 10.f, 0.05f);
        for (Vector3 p : Grid(center, size, radius)) EXPECT_TRUE(Open(p)) << p.x << ", " << p.z;
        EXPECT_EQ(navigation().BlockedPolygonCount(surface.GetInstanceID()), 0);
        // Destroyed while standing: gone for good, nothing left closed.
        crate.SetActive(true);
        EXPECT_GT(navigation().BlockedPolygonCount(surface.GetInstanceID()), 0);
        Object::Destroy(&crate);
        Object::Destroy(&bot);
        headless.Step();
        EXPECT_EQ(navigation().BlockedPolygonCount(surface.GetInstanceID()), 0);
        EXPECT_FALSE(NavMesh::Raycast(from, to, hit, NavMesh::AllAreas));
    }
}

// Two crates whose grown boxes overlap: breaking one opens its side only, the overlap stays closed
// while the other stands.
TEST_F(NavMeshObstacleTest, BreakingOneOfTwoCratesSideBySideOpensOnlyItsOwnSide)
{
    GameObject& west = AddCrate({-0.75f, 0.5f, 0.f}, Vector3(1.f));
    GameObject& east = AddCrate({0.75f, 0.5f, 0.f}, Vector3(1.f));
    surface.SetSources(tavrin::test::OpenFloor());
    ASSERT_TRUE(surface.Bake());
    const auto open = [](float x) {
        NavMeshHit hit;
        return !NavMesh::Raycast({x, 0.f, -5.f}, {x, 0.f, 5.f}, hit, NavMesh::AllAreas);
    };
    for (float x : {-1.5f, -0.75f, 0.f, 0.75f, 1.5f}) EXPECT_FALSE(open(x)) << x;
    west.SetActive(false);
    EXPECT_TRUE(open(-1.5f));
    EXPECT_TRUE(open(-0.75f));
    EXPECT_FALSE(open(0.f)) << "the east crate's grown box still reaches here";
    EXPECT_FALSE(open(0.75f));
    EXPECT_FALSE(open(1.5f));
    east.SetActive(false);
    for (float x : {-1.5f, -0.75f, 0.f, 0.75f, 1.5f}) EXPECT_TRUE(open(x)) << x;
    west.SetActive(true);
    EXPECT_FALSE(open(-0.75f));
    EXPECT_TRUE(open(1.5f));
}

// A crate that closes a corridor: the way ends at its side, where an agent waits without pacing, and
// opens once it breaks.
TEST_F(NavMeshObstacleTest, ACrateClosingACorridorGivesAPartialPathToItsSideUntilItBreaks)
{
    std::vector<NavMeshSource> sources = tavrin::test::OpenFloor();
    // Walls from edge to edge with faces at x = -1 and 1: a corridor 1 m wide for agents of radius 0.5.
    for (float x : {-1.25f, 1.25f})
        sources.push_back(NavMeshSource::Box({x, 1.f, 0.f}, {0.5f, 2.f, 20.f}, QuaternionIdentity, false));
    surface.SetSources(sources);
    GameObject& crate = AddCrate({0.f, 0.5f, 0.f}, Vector3(1.f));
    ASSERT_TRUE(surface.Bake());
    const Vector3 from(0.f, 0.f, -5.f), to(0.f, 0.f, 5.f);
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(from, to, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::Partial);
    EXPECT_NEAR(path.corners.back().z, -1.f, 0.1f) << "a radius short of the crate";

    GameObject& bot = headless.Create("Bot");
    bot.transform().SetPosition(from);
    NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.SetDestination(to));
    headless.StepSeconds(3.0);
    const Vector3 waiting = bot.transform().position();
    EXPECT_NEAR(waiting.z, -1.f, 0.1f);
    for (int frame = 0; frame < 120; ++frame) {
        headless.Step();
        ASSERT_LT(glm::length(bot.transform().position() - waiting), 0.01f) << frame;
    }

    crate.SetActive(false);
    ASSERT_TRUE(agent.SetDestination(to));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Complete);
    headless.StepSeconds(3.0);
    EXPECT_NEAR(glm::length(bot.transform().position() - to), 0.f, 0.2f);
}

// An agent put inside a standing crate's grown box steps out onto open floor.
TEST_F(NavMeshObstacleTest, AnAgentPlacedInsideAStandingCrateIsPutBesideIt)
{
    const Vector3 center(0.f, 0.5f, 0.f);
    AddCrate(center, Vector3(1.f));
    surface.SetSources(tavrin::test::OpenFloor());
    ASSERT_TRUE(surface.Bake());
    GameObject& bot = headless.Create("Bot");
    bot.transform().SetPosition({0.3f, 0.f, 0.1f});
    NavMeshAgent& agent = bot.AddComponent<NavMeshAgent>();
    ASSERT_TRUE(agent.isOnNavMesh());
    EXPECT_GE(DistanceToBox(bot.transform().position(), center, Vector3(1.f)), 0.48f);
    ASSERT_TRUE(agent.SetDestination({0.f, 0.f, 5.f}));
    headless.StepSeconds(3.0);
    EXPECT_NEAR(glm::length(bot.transform().position() - Vector3(0.f, 0.f, 5.f)), 0.f, 0.2f);
}

}  // namespace
