/*
 * Checks the static Physics queries against small scenes whose distances can be worked out by
 * hand. Each test places boxes, spheres or a capsule through a PhysicsTestScene, casts or overlaps
 * with a chosen layer mask and length, then compares the object found and the distance with the
 * geometry. Rays and sphere casts pass over triggers, while OverlapSphere reports them. Several
 * tests change a pose, layer or active state and query again at once, so the answers have to
 * follow the objects without a step. Destruction is the exception, checked after one step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Physics;
using engine::RaycastHit;
using engine::Vector3;
using tavrin::test::PhysicsTestScene;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Layers are bit positions: a mask is built as 1 << layer, and different values let a test pick
// out one kind of object.
constexpr int kHider = 6;
constexpr int kObstacle = 8;
constexpr int kItem = 9;

// A corridor along +Z: a thin wall (obstacle layer) at z = 5 in front of a target (hider layer) at
// z = 10, and a crate (item layer) off to the side.
class RaycastTest : public ::testing::Test {
protected:
    RaycastTest()
        : wall(scene.Box("Wall", {0, 1, 5}, {4, 2, 0.1f}, kObstacle)),
          target(scene.Box("Target", {0, 1, 10}, {1, 2, 1}, kHider)),
          crate(scene.Box("Crate", {5, 0.5f, 0}, {1, 1, 1}, kItem))
    {
    }

    // Must stay declared before the references: members are initialised in declaration order, and
    // the constructor builds the three objects through it.
    PhysicsTestScene scene;
    engine::GameObject& wall;
    engine::GameObject& target;
    engine::GameObject& crate;
    // At half the height of the wall and the target, so a ray along +Z meets both faces squarely:
    // the wall at 5 - 0.05 = 4.95, the target at 10 - 0.5 = 9.5. The crate starts at x = 4.5 and
    // is never on this line.
    const Vector3 origin{0, 1, 0};
};

TEST_F(RaycastTest, FirstHitDependsOnTheMask)
{
    struct Case {
        int mask;
        const char* expected;  // null: no hit
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {(1 << kObstacle) | (1 << kHider), "Wall", 4.95f, {0, 0, -1}},
        {Physics::kDefaultRaycastLayers, "Wall", 4.95f, {0, 0, -1}},
        {1 << kHider, "Target", 9.5f, {0, 0, -1}},  // the mask skips the wall's layer
        {1 << kItem, nullptr, 0, {}},
        {0, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        RaycastHit hit;
        bool found = Physics::Raycast(origin, {0, 0, 1}, hit, Physics::kInfinity, c.mask);
        // Fatal on a mismatch, so the reads of hit.collider below happen only after a real hit.
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_EQ(hit.transform(), &hit.collider->transform());
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at z = 0 and runs along +Z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(glm::length(hit.normal - c.normal), 0.f, 1e-3f);
    }
}

TEST_F(RaycastTest, DistanceLimitAndUnnormalisedDirection)
{
    RaycastHit hit;
    // The limits straddle the wall's near face at 4.95: 4.9 falls short of it, 5 reaches it.
    EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 1}, hit, 4.9f, 1 << kObstacle));
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 5.f, 1 << kObstacle));
    EXPECT_NEAR(hit.distance, 4.95f, 1e-3f);

    // Length 7 along +Z: distances stay in world units.
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 7}, hit, 20.f, 1 << kHider));
    // Measured in multiples of the direction given, this would be 9.5 / 7, about 1.36.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);

    // A ray with no direction, or with a zero, negative or NaN length, hits nothing.
    EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 1}, hit, 0.f));
    EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 1}, hit, -1.f));
    EXPECT_FALSE(Physics::Raycast(origin, {0, 0, 1}, hit, std::nanf("")));
}

TEST_F(RaycastTest, TriggersAreNeverHit)
{
    // Its near face is at z = 1.5, ahead of the wall, so it would be the first hit if triggers
    // counted.
    scene.Box("Pickup", {0, 1, 2}, {1, 1, 1}, kItem, /*trigger=*/true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // The wall and the target; the trigger is left out of the full list as well.
    EXPECT_EQ(Physics::RaycastAll(origin, {0, 0, 1}, 100.f, Physics::kAllLayers).size(), 2u);
}

TEST_F(RaycastTest, DisabledColliderAndInactiveObjectAreIgnored)
{
    const int mask = (1 << kObstacle) | (1 << kHider);
    // Casts afresh on each call, so every check below sees the state just set.
    auto firstHit = [&]() -> std::string {
        RaycastHit hit;
        return Physics::Raycast(origin, {0, 0, 1}, hit, 100.f, mask) ? hit.collider->gameObject().name() : "";
    };
    auto* wallCollider = wall.GetComponent<engine::BoxCollider>();

    wallCollider->SetEnabled(false);
    EXPECT_EQ(firstHit(), "Target");
    wallCollider->SetEnabled(true);
    EXPECT_EQ(firstHit(), "Wall");

    wall.SetActive(false);
    EXPECT_EQ(firstHit(), "Target");
    // The target stays inactive from here on, so the last check shows that the wall comes back by
    // itself.
    target.SetActive(false);
    EXPECT_EQ(firstHit(), "");
    wall.SetActive(true);
    EXPECT_EQ(firstHit(), "Wall");
}

TEST_F(RaycastTest, SeesLayerAndPoseChangesWithoutAStep)
{
    const int mask = (1 << kObstacle) | (1 << kHider);
    RaycastHit hit;

    // The mask leaves out the item layer, so the wall drops out of the query although its collider
    // is still in the way.
    wall.SetLayer(kItem);
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 100.f, mask));
    EXPECT_EQ(hit.collider->gameObject().name(), "Target");
    wall.SetLayer(kObstacle);

    // Moved, rotated and scaled with no physics step in between.
    target.transform().SetPosition({0, 1, 3});
    // Doubles the depth from 1 to 2, which puts the near face at 3 - 1 = 2; unscaled it would be
    // at 2.5.
    target.transform().SetLocalScale({1, 1, 2});
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 100.f, mask));
    EXPECT_EQ(hit.collider->gameObject().name(), "Target");
    EXPECT_NEAR(hit.distance, 2.f, 1e-3f);

    // A wall on a moving parent follows it.
    engine::GameObject& rig = scene.host.Create("Rig");
    wall.transform().SetParent(&rig.transform());
    rig.transform().SetPosition({0, 0, -3.5f});  // wall now at z = 1.5, in front of the target
    ASSERT_TRUE(Physics::Raycast(origin, {0, 0, 1}, hit, 100.f, mask));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    // Half the wall's thickness before its centre: 1.5 - 0.05, ahead of the target's face at 2.
    EXPECT_NEAR(hit.distance, 1.45f, 1e-3f);
}

TEST_F(RaycastTest, RayStartingInsideAColliderDoesNotReportIt)
{
    RaycastHit hit;
    // Starts at the target's centre and runs back along -Z, so it meets the wall's far face at z =
    // 5.05, 4.95 away.
    ASSERT_TRUE(Physics::Raycast({0, 1, 10}, {0, 0, -1}, hit, 100.f, Physics::kAllLayers));
    EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
    EXPECT_NEAR(hit.distance, 4.95f, 1e-3f);
}

TEST_F(RaycastTest, RaycastAllIsNearestFirst)
{
    auto hits = Physics::RaycastAll(origin, {0, 0, 1}, 100.f, Physics::kAllLayers);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Wall");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "Target");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
}

TEST_F(RaycastTest, SphereCastStopsAtTheFirstSolidSurface)
{
    RaycastHit hit;
    // Passes beside the crate's edge by less than its radius.
    ASSERT_TRUE(Physics::SphereCast({4.2f, 0.5f, -5}, 0.5f, {0, 0, 1}, hit, 20.f, 1 << kItem));
    EXPECT_EQ(hit.collider->gameObject().name(), "Crate");
    // The contact is on the crate's side at x = 4.5, 0.3 from the sphere's path, not on the path
    // itself.
    EXPECT_NEAR(hit.point.x, 4.5f, 0.03f);
    // Centre at z = -0.9 when the sphere meets the edge x = 4.5; Bullet rounds box edges by its 0.04 margin.
    EXPECT_NEAR(hit.distance, 4.1f, 0.04f);
    // Aimed at the middle of the crate: the centre stops one radius before the face at z = -0.5,
    // so it goes from -5 to -1.
    ASSERT_TRUE(Physics::SphereCast({5, 0.5f, -5}, 0.5f, {0, 0, 1}, hit, 20.f, 1 << kItem));
    EXPECT_NEAR(hit.distance, 4.f, 1e-3f);  // face on
    // The same line as a ray misses it.
    EXPECT_FALSE(Physics::Raycast({4.2f, 0.5f, -5}, {0, 0, 1}, 20.f, 1 << kItem));
    // With radius 0.2 the sphere reaches only x = 4.4, short of the crate at 4.5.
    EXPECT_FALSE(Physics::SphereCast({4.2f, 0.5f, -5}, 0.2f, {0, 0, 1}, hit, 20.f, 1 << kItem));
}

TEST(PhysicsShapes, RaysMeetEachShapeWhereItsSurfaceIs)
{
    PhysicsTestScene scene;
    auto& ball = scene.Sphere("Ball", {0, 0, 10}, 0.5f);
    // The stretch is along x but the ray comes along z, and still meets the surface at radius 0.5
    // * 3 = 1.5.
    ball.transform().SetLocalScale({3, 1, 1});  // the largest axis scales the radius
    auto& pill = scene.host.Create("Pill");
    pill.transform().SetPosition({10, 0, 0});
    auto& capsule = pill.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    auto& tilted = scene.Box("Tilted", {0, 0, -10}, {2, 2, 2});
    tilted.transform().SetRotation(engine::Euler({0, 45, 0}));
    auto& offset = scene.Box("Offset", {-10, 0, 0}, {1, 1, 1});
    // Moves the shape but not the object: the box spans z = 1.5 to 2.5, and the ray from z = 10
    // meets it after 7.5.
    offset.GetComponent<engine::BoxCollider>()->SetCenter({0, 0, 2});

    struct Case {
        Vector3 origin, direction;
        const char* name;
        float distance;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, "Ball", 10 - 1.5f},
        {{10, 5, 0}, {0, -1, 0}, "Pill", 5 - 0.9f},              // the top of the cap, total height 1.8
        {{0, 0, 0}, {0, 0, -1}, "Tilted", 10 - std::sqrt(2.f)},  // an edge of a box turned 45 degrees
        {{-10, 0, 10}, {0, 0, -1}, "Offset", 10 - 2.5f},         // the centre moves the shape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    }
    // The bounds are aligned to the world axes, so the turned box widens them from a half size of
    // 1 to cos 45 + sin 45, about 1.414.
    EXPECT_NEAR(tilted.GetComponent<engine::BoxCollider>()->bounds().extents.x, std::sqrt(2.f), 1e-3f);
}

class OverlapSphereTest : public ::testing::Test {
protected:
    PhysicsTestScene scene;
};

TEST_F(OverlapSphereTest, ReturnsEverythingWithinTheRadiusAndNothingBeyond)
{
    // Around the origin with r = 3: surfaces at 1.0, 2.9 (inside), 3.1 (outside), a trigger at 2.5.
    scene.Box("Near", {1.5f, 0, 0}, {1, 1, 1}, kObstacle);
    scene.Sphere("Edge", {0, 0, 3.4f}, 0.5f, kHider);
    scene.Sphere("Beyond", {0, 0, -3.6f}, 0.5f, kHider);
    scene.Box("Pickup", {0, 3, 0}, {1, 1, 1}, kItem, /*trigger=*/true);
    auto& corner = scene.Box("Corner", {2.5f, 2.5f, 0}, {1, 1, 1}, kItem);  // corner at 2.83, face at 2.0

    // ElementsAre checks order too: the names come in the order of creation, not by distance, as
    // Corner at 2.83 follows Edge at 2.9.
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 0}, 3.f)),
                ElementsAre("Near", "Edge", "Pickup", "Corner"));
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 0}, 3.f, 1 << kItem)),
                ElementsAre("Pickup", "Corner"));
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 0}, 0.9f)), ElementsAre());

    corner.transform().SetPosition({3, 3, 0});  // nearest corner now at 3.54
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 0}, 3.f, 1 << kItem)),
                ElementsAre("Pickup"));
    // Placed right at the centre of the query, the box is still left out while its object is
    // inactive.
    corner.SetActive(false);
    corner.transform().SetPosition({0, 0, 0});
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 0}, 3.f, 1 << kItem)),
                ElementsAre("Pickup"));
}

// The cheap test may say yes where nothing is near enough, never no where a ray could hit.
TEST_F(OverlapSphereTest, AnySolidBoundsNearIsFalseOnlyWhenNoRayOfThatLengthCouldHit)
{
    scene.Box("Wall", {1.5f, 0, 0}, {1, 1, 1}, kObstacle);
    scene.Box("Pickup", {0, 2, 0}, {1, 1, 1}, kItem, /*trigger=*/true);
    scene.Sphere("Hider", {0, 0, 3.4f}, 0.5f, kHider);  // surface at 2.9
    const int hiders = 1 << kHider;
    EXPECT_TRUE(Physics::AnySolidBoundsNear({0, 0, 0}, 3.f, hiders));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.f, hiders));
    // The hider's surface is at 2.9, just out of reach of 2.8.
    EXPECT_FALSE(Physics::AnySolidBoundsNear({0, 0, 0}, 2.8f, hiders));
    EXPECT_FALSE(Physics::AnySolidBoundsNear({0, 0, 0}, 3.f, 1 << kItem)) << "a trigger stops no ray";
    EXPECT_TRUE(Physics::AnySolidBoundsNear({0, 0, 0}, 1.2f, 1 << kObstacle));
    EXPECT_FALSE(Physics::AnySolidBoundsNear({0, 0, 0}, -1.f));
    // A corner of the box around the sphere, beyond every ray: a yes that finds nothing.
    scene.Sphere("Corner", {2.7f, 2.7f, 0}, 0.3f, kHider);
    // The ball's bounds begin at 2.4 on x and y, inside the reach of 2.5, but its surface is about
    // 3.82 - 0.3 = 3.52 away along the diagonal.
    EXPECT_TRUE(Physics::AnySolidBoundsNear({0, 0, 0}, 2.5f, hiders));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, glm::normalize(engine::Vector3(1, 1, 0)), 2.5f, hiders));
}

TEST_F(OverlapSphereTest, AnObjectDestroyedAtTheEndOfTheFrameLeavesEveryQuery)
{
    auto& doomed = scene.Box("Doomed", {0, 0, 2}, {1, 1, 1});
    scene.Box("Back", {0, 0, 5}, {1, 1, 1});
    EXPECT_EQ(scene.physics().colliderCount(), 2u);
    engine::Object::Destroy(&doomed);
    // The count is read again only after this step, when the destroyed object's collider has to be
    // gone.
    scene.host.Step();
    EXPECT_EQ(scene.physics().colliderCount(), 1u);
    EXPECT_THAT(PhysicsTestScene::Names(Physics::OverlapSphere({0, 0, 2}, 1.f)), ElementsAre());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The ray passes through the place where Doomed stood, so a collider left behind would be hit
    // first.
    EXPECT_EQ(hit.collider->gameObject().name(), "Back");
}

TEST(PhysicsLayers, MatrixIsSymmetricAndRefusesBadLayers)
{
    PhysicsTestScene scene;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 31));
    Physics::IgnoreLayerCollision(6, 31);
    // Set as (6, 31) and read as (31, 6): one call covers both orders, and the undo below swaps
    // them again.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(31, 6));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 6));
    Physics::IgnoreLayerCollision(31, 6, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(6, 31));
    // Layer 32 is out of range, and the refusal shows up as a single logged error.
    Physics::IgnoreLayerCollision(6, 32);
    EXPECT_EQ(scene.host.log().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
