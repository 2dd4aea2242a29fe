#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "support/HeadlessWorld.h"
#include "tests/engine/navigation/NavTestLevel.h"

using namespace engine;

namespace {

float Flat(Vector3 a, Vector3 b)
{
    return glm::length(Vector3(b.x - a.x, 0.f, b.z - a.z));
}

// Seen from above, from p to the nearest point of an axis-aligned box.
float DistanceToBox(Vector3 p, Vector3 center, Vector3 size)
{
    float dx = std::max(std::abs(p.x - center.x) - size.x / 2.f, 0.f);
    float dz = std::max(std::abs(p.z - center.z) - size.z / 2.f, 0.f);
    return std::sqrt(dx * dx + dz * dz);
}

// On the mesh: a point within a few centimetres of it sideways.
bool OnMesh(Vector3 p)
{
    NavMeshHit hit;
    return NavMesh::SamplePosition(p, hit, 0.3f, 1) && Flat(hit.position, p) < 0.02f;
}

class NavMeshAgentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        level.SetSources(tavrin::test::NavTestLevel());
        ASSERT_TRUE(level.Bake());
    }

    NavMeshAgent& Spawn(Vector3 at)
    {
        GameObject& object = headless.Create("Bot");
        object.transform().SetPosition(at);
        return object.AddComponent<NavMeshAgent>();
    }

    tavrin::test::HeadlessWorld headless;
    NavMeshSurface& level = headless.Create("Level").AddComponent<NavMeshSurface>();
};

TEST_F(NavMeshAgentTest, ReachesItsDestinationInAboutDistanceOverSpeed)
{
    // Auto-braking: speed up at a, cruise, brake at a: distance/speed + speed/acceleration in all.
    struct Case {
        float acceleration;
        float stoppingDistance;
    };
    for (Case c : {Case{50.f, 0.f}, Case{8.f, 0.f}, Case{50.f, 1.5f}}) {
        SCOPED_TRACE(::testing::Message()
                     << "acceleration " << c.acceleration << " stop " << c.stoppingDistance);
        NavMeshAgent& agent = Spawn({0.f, 0.f, -8.f});
        agent.SetAcceleration(c.acceleration);
        agent.SetStoppingDistance(c.stoppingDistance);
        ASSERT_TRUE(agent.isOnNavMesh());
        const Vector3 goal(0.f, 0.f, 2.f);
        ASSERT_TRUE(agent.SetDestination(goal));
        EXPECT_TRUE(agent.hasPath());
        EXPECT_FALSE(agent.pathPending());
        EXPECT_NEAR(agent.remainingDistance(), 10.f, 0.01f);

        const float distance = 10.f - c.stoppingDistance;
        const double expected = distance / agent.speed() + agent.speed() / c.acceleration;
        const double started = Time::time();
        // Cruising: past the speeding up, before the braking.
        const double cruiseFrom = agent.speed() / c.acceleration + 0.05;
        const float brakingDistance = agent.speed() * agent.speed() / (2.f * c.acceleration);
        float slowest = 1e9f;
        bool arrived = headless.StepUntil([&] {
            if (agent.remainingDistance() <= c.stoppingDistance + 0.01f &&
                glm::length(agent.velocity()) < 1e-3f)
                return true;
            if (Time::time() - started > cruiseFrom &&
                agent.remainingDistance() > c.stoppingDistance + brakingDistance + 0.2f)
                slowest = std::min(slowest, glm::length(agent.velocity()));
            return false;
        });
        ASSERT_TRUE(arrived);
        EXPECT_NEAR(Time::time() - started, expected, 0.1);
        EXPECT_GT(slowest, 0.1f);
        EXPECT_NEAR(slowest, agent.speed(), 0.05f);
        EXPECT_NEAR(Flat(agent.transform().position(), goal), c.stoppingDistance, 0.02f);
        headless.Step(30);
        EXPECT_LT(glm::length(agent.velocity()), 1e-3f);
        EXPECT_NEAR(Flat(agent.transform().position(), goal), c.stoppingDistance, 0.02f);
        Object::Destroy(&agent.gameObject());
        headless.Step();
    }
}

TEST_F(NavMeshAgentTest, WalksAroundTheWallWithoutEnteringIt)
{
    NavMeshAgent& agent = Spawn({2.f, 0.f, 0.f});
    ASSERT_TRUE(agent.SetDestination({8.f, 0.f, 0.f}));
    float walked = 0.f;
    Vector3 last = agent.transform().position();
    bool arrived = headless.StepUntil([&] {
        Vector3 p = agent.transform().position();
        walked += Flat(last, p);
        last = p;
        // Clear of the wall: a full radius along its faces; round its ends the mesh cuts the corner
        // a little, so somewhat less there.
        const float clearance = DistanceToBox(p, {5.f, 0.f, 0.f}, {0.5f, 0.f, 12.f});
        EXPECT_GT(clearance, std::abs(p.z) < 6.f ? 0.49f : 0.35f) << p.x << ", " << p.z;
        EXPECT_TRUE(OnMesh(p)) << p.x << ", " << p.z;
        return Flat(p, {8.f, 0.f, 0.f}) < 0.01f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_GT(walked, 2.f * std::sqrt(9.f + 36.f));
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsMovementAtItsAngularSpeed)
{
    NavMeshAgent& agent = Spawn({0.f, 0.f, 5.f});  // facing +z
    agent.SetAcceleration(1000.f);
    ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 5.f}));
    headless.Step(30);  // half a second at 120 degrees a second
    EXPECT_NEAR(Angle(agent.transform().rotation(), QuaternionIdentity), 60.f, 2.5f);
    headless.Step(30);
    EXPECT_NEAR(Angle(agent.transform().rotation(), LookRotation(Vector3Left)), 0.f, 0.5f);

    agent.SetUpdateRotation(false);
    ASSERT_TRUE(agent.SetDestination({-8.f, 0.f, 9.f}));
    headless.Step(30);
    EXPECT_NEAR(Angle(agent.transform().rotation(), LookRotation(Vector3Left)), 0.f, 0.5f);
}

TEST_F(NavMeshAgentTest, FreezesAtTimeScaleZero)
{
    NavMeshAgent& agent = Spawn({0.f, 0.f, -8.f});
    ASSERT_TRUE(agent.SetDestination({0.f, 0.f, 8.f}));
    headless.Step(20);
    Time::SetTimeScale(0.f);
    const Vector3 held = agent.transform().position();
    headless.Step(120);
    EXPECT_EQ(agent.transform().position(), held);
    Time::SetTimeScale(1.f);
    headless.Step(10);
    EXPECT_GT(Flat(held, agent.transform().position()), 0.3f);
}

TEST_F(NavMeshAgentTest, MoveSlidesAlongWallsAndNeverLeavesTheMesh)
{
    NavMeshAgent& agent = Spawn({3.f, 0.f, 0.f});
    // One big push into the wall: stopped on the mesh edge, half a metre before the face.
    agent.Move({5.f, 0.f, 0.f});
    EXPECT_NEAR(agent.transform().position().x, 4.25f, 0.02f);
    // Pushing diagonally slides along the wall; many small pushes never tunnel through.
    for (int i = 0; i < 100; ++i) {
        agent.Move({0.1f, 0.f, 0.02f});
        ASSERT_LE(agent.transform().position().x, 4.26f) << i;
    }
    EXPECT_NEAR(agent.transform().position().z, 2.f, 0.05f);
    EXPECT_TRUE(OnMesh(agent.transform().position()));
    // Off the floor's edge.
    agent.Move({0.f, 0.f, 50.f});
    EXPECT_NEAR(agent.transform().position().z, 9.25f, 0.02f);
    EXPECT_TRUE(OnMesh(agent.transform().position()));
    // Move does not make the agent walk.
    headless.Step(5);
    EXPECT_EQ(agent.velocity(), Vector3(0.f));
}

// A crate in the way: a moved agent stops its radius short of it, slides along it when pushed at a
// slant, never ends up inside, and walks through once the crate is gone or when it hangs overhead.
TEST_F(NavMeshAgentTest, MoveStopsAtAnObstacleAndSlidesAlongIt)
{
    struct Case {
        const char* name;
        float yaw;
        float lift;  // of the crate's bottom above the floor
        bool blocks;
    };
    for (Case c : {Case{"square on", 0.f, 0.f, true}, Case{"turned", 30.f, 0.f, true},
                   Case{"overhead", 0.f, 2.5f, false}}) {
        SCOPED_TRACE(c.name);
        GameObject& crate = headless.Create("Crate");
        crate.transform().SetPosition({0.f, c.lift + 0.5f, 4.f});
        crate.transform().SetRotation(Euler(0.f, c.yaw, 0.f));
        crate.transform().SetLocalScale({2.f, 1.f, 1.f});
        crate.AddComponent<NavMeshObstacle>();
        NavMeshAgent& agent = Spawn({0.2f, 0.f, 1.f});
        ASSERT_TRUE(agent.isOnNavMesh());
        // Seen from above, in the crate's own axes: how far outside its footprint the agent stands.
        const auto clearance = [&] {
            const Vector3 local = glm::inverse(crate.transform().rotation()) *
                                  (agent.transform().position() - crate.transform().position());
            const float dx = std::max(std::abs(local.x) - 1.f, 0.f);
            const float dz = std::max(std::abs(local.z) - 0.5f, 0.f);
            return std::sqrt(dx * dx + dz * dz);
        };
        for (int i = 0; i < 40; ++i) {
            agent.Move({0.f, 0.f, 0.1f});
            if (c.blocks) {
                ASSERT_GE(clearance(), agent.radius() - 0.01f) << i;
            }
        }
        if (!c.blocks) {
            EXPECT_NEAR(agent.transform().position().z, 5.f, 0.01f);
        } else {
            EXPECT_LT(agent.transform().position().z, 3.6f) << "stopped before the crate";
            // At a slant it slides off the crate's side and goes on past it.
            for (int i = 0; i < 80; ++i) {
                agent.Move({0.1f, 0.f, 0.05f});
                ASSERT_GE(clearance(), agent.radius() - 0.01f) << i;
            }
            EXPECT_GT(agent.transform().position().z, 5.f);
            EXPECT_TRUE(OnMesh(agent.transform().position()));
            // Gone (broken): the way through is open.
            crate.SetActive(false);
            agent.Warp({0.f, 0.f, 1.f});
            for (int i = 0; i < 40; ++i) agent.Move({0.f, 0.f, 0.1f});
            EXPECT_NEAR(agent.transform().position().z, 5.f, 0.01f);
        }
        Object::Destroy(&agent.gameObject());
        Object::Destroy(&crate);
        headless.Step();
    }
}

TEST_F(NavMeshAgentTest, DestinationWithNoMeshPointNearbyKeepsTheOldOne)
{
    NavMeshAgent& agent = Spawn({0.f, 0.f, -8.f});
    ASSERT_TRUE(agent.SetDestination({0.f, 0.f, 0.f}));
    const Vector3 kept = agent.destination();
    headless.log().Clear();
    EXPECT_FALSE(agent.SetDestination({50.f, 0.f, 50.f}));
    EXPECT_FALSE(agent.SetDestination({50.f, 0.f, 50.f}));
    EXPECT_EQ(headless.log().Count(LogLevel::Warning), 1u);  // once, not every frame of a chase
    EXPECT_EQ(agent.destination(), kept);
    EXPECT_TRUE(headless.StepUntil([&] { return Flat(agent.transform().position(), kept) < 0.01f; }));

    // Into the closed room: the agent goes as far as it can.
    ASSERT_TRUE(agent.SetDestination({-6.f, 0.f, -6.f}));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_TRUE(headless.StepUntil([&] { return agent.remainingDistance() < 0.01f; }));
    EXPECT_GT(Flat(agent.transform().position(), {-6.f, 0.f, -6.f}), 2.5f);
}

TEST_F(NavMeshAgentTest, DisabledAgentLeavesTheTransformToTheGame)
{
    NavMeshAgent& agent = Spawn({0.f, 0.f, -8.f});
    agent.SetEnabled(false);
    headless.log().Clear();
    EXPECT_FALSE(agent.SetDestination({0.f, 0.f, 0.f}));
    EXPECT_TRUE(headless.log().Contains("disabled"));
    agent.transform().SetPosition({1.f, 0.7f, 1.f});
    headless.Step(5);
    EXPECT_EQ(agent.transform().position(), Vector3(1.f, 0.7f, 1.f));
    // Enabled again, it snaps down onto the mesh where it is.
    agent.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.f, 0.15f);
    EXPECT_NEAR(Flat(agent.transform().position(), {1.f, 0.f, 1.f}), 0.f, 1e-3f);

    // A transform moved by hand while enabled is a teleport; the path is planned from there.
    ASSERT_TRUE(agent.SetDestination({-1.f, 0.f, 8.f}));
    headless.Step();
    agent.transform().SetPosition({8.f, 0.f, 0.f});  // behind the wall
    EXPECT_TRUE(headless.StepUntil([&] {
        return Flat(agent.transform().position(), {-1.f, 0.f, 8.f}) < 0.01f;
    }));

    EXPECT_FALSE(agent.Warp({50.f, 0.f, 0.f}));
    EXPECT_NEAR(Flat(agent.transform().position(), {-1.f, 0.f, 8.f}), 0.f, 0.01f);
    EXPECT_TRUE(agent.Warp({2.f, 0.f, 2.f}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(Flat(agent.transform().position(), {2.f, 0.f, 2.f}), 0.f, 1e-3f);
}

TEST_F(NavMeshAgentTest, LosesTheMeshWithTheSurfaceAndResumesWhenItReturns)
{
    level.SetEnabled(false);
    // Enabled before any mesh exists, as when agents load before the level's surface.
    NavMeshAgent& agent = Spawn({0.f, 0.f, -8.f});
    EXPECT_FALSE(agent.isOnNavMesh());
    level.SetEnabled(true);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({0.f, 0.f, 8.f}));
    headless.Step(30);

    level.SetEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    const Vector3 held = agent.transform().position();
    headless.Step(30);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_EQ(agent.velocity(), Vector3(0.f));

    level.SetEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(headless.StepUntil([&] {
        return Flat(agent.transform().position(), {0.f, 0.f, 8.f}) < 0.01f;
    }));
}

}  // namespace
