/*
 * Drives rigid bodies through fixed steps of 0.02 s in a PhysicsTestScene and compares the
 * resulting positions and velocities with motion worked out by hand. Each test builds its objects,
 * configures a Rigidbody, advances the scene and then reads transforms, because forces and moves
 * reach the pose only when a step runs. The later tests fire bodies that cover more than an
 * obstacle's thickness in one step, with WallLog showing which trigger entries were reported on
 * the way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vector3;
using tavrin::test::PhysicsTestScene;

// Records the other object's name at each trigger entry and, with stick set, halts its own body
// from inside the callback. Sticking needs a Rigidbody and a Collider on the same object, since
// both are used directly.
class WallLog : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override
    {
        entries.push_back(other.gameObject().name());
        if (stick) {
            auto* body = GetComponent<Rigidbody>();
            // Going kinematic drops the velocity at the point of contact. Making the collider
            // solid afterwards means that neither it nor the wall is a trigger any more, so
            // resting against the wall adds no further entries.
            body->SetIsKinematic(true);
            GetComponent<engine::Collider>()->SetIsTrigger(false);
        }
    }
    std::vector<std::string> entries;
    bool stick = false;
};

class RigidbodyTest : public ::testing::Test {
protected:
    // The object owns the new component; the reference is valid only as long as the object keeps
    // it.
    Rigidbody& Body(engine::GameObject& object, bool gravity = true)
    {
        auto& body = object.AddComponent<Rigidbody>();
        body.SetUseGravity(gravity);
        return body;
    }

    PhysicsTestScene scene;
};

TEST_F(RigidbodyTest, FallsUnderGravityAndRestsOnTheFloor)
{
    // The floor's top face is at y = 0, so a crate with half-height 0.5 comes to rest with its
    // centre at 0.5.
    scene.Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 8);
    auto& crate = scene.Box("Crate", {0, 5.5f, 0}, {1, 1, 1});
    auto& body = Body(crate);
    scene.FixedSteps(25);  // 0.5 s of free fall
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.05f);
    // Expected height is 5.5 - 1.226 = 4.274. The 0.15 tolerance leaves room for the error of
    // integrating in discrete steps.
    EXPECT_NEAR(crate.transform().position().y, 5.5f - 0.5f * 9.81f * 0.25f, 0.15f);
    // The 5-unit drop takes about 1.01 s, or 51 steps; 125 steps in total leave time to settle.
    scene.FixedSteps(100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(body.velocity()), 0.f, 0.05f);

    // The same fall through a floor whose layer the crate ignores.
    engine::Physics::IgnoreLayerCollision(0, 8);
    // The crate is already resting on the floor, so the changed matrix must also release an
    // existing contact. Half a second of fall takes it from 0.5 to about -0.73.
    scene.FixedSteps(25);
    EXPECT_LT(crate.transform().position().y, -0.5f);
}

TEST_F(RigidbodyTest, ForceModesAndKinematicBodies)
{
    auto& ball = scene.Sphere("Ball", {0, 0, 0}, 0.5f);
    auto& body = Body(ball, false);
    body.SetMass(2.f);
    // An impulse is divided by the mass and shows in the velocity at once: 4 / 2 = 2 m/s.
    // VelocityChange below skips the mass and adds exactly 1.
    body.AddForce({4, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(body.velocity().x, 2.f, 1e-5f);
    body.AddForce({1, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(body.velocity().x, 3.f, 1e-5f);
    body.AddForce({0, 100, 0}, ForceMode::Force);  // 50 m/s^2 over one 0.02 s step
    scene.FixedSteps(1);
    EXPECT_NEAR(body.velocity().y, 1.f, 1e-3f);
    // Only x is checked against the earlier motion: 3 m/s * 0.02 s = 0.06.
    EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);

    // Kinematic: still, deaf to forces, held where its transform says.
    body.SetIsKinematic(true);
    EXPECT_EQ(body.velocity(), Vector3(0.f));
    body.AddForce({100, 0, 0}, ForceMode::Impulse);
    // Gravity has no effect while the body is kinematic, but the setting persists and drives the
    // fall once it is dynamic again.
    body.SetUseGravity(true);
    scene.FixedSteps(10);
    EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);
    body.MovePosition({1, 2, 3});
    EXPECT_NEAR(ball.transform().position().x, 0.06f, 1e-4f);  // applied at the next step
    scene.FixedSteps(1);
    EXPECT_NEAR(glm::length(ball.transform().position() - Vector3(1, 2, 3)), 0.f, 1e-5f);

    // Dynamic again: it starts from rest, not from the motion it had before.
    body.SetIsKinematic(false);
    scene.FixedSteps(25);
    // Nothing may carry over: not the earlier 3 m/s, not the impulse given while kinematic, nor
    // the 47 m/s that the MovePosition jump of 0.94 in one step would imply.
    EXPECT_NEAR(body.velocity().x, 0.f, 1e-4f);
    EXPECT_NEAR(body.velocity().y, -9.81f * 0.5f, 0.05f);
}

TEST_F(RigidbodyTest, TeleportingTheTransformMovesTheBody)
{
    auto& ball = scene.Sphere("Ball", {0, 0, 0}, 0.5f);
    auto& body = Body(ball, false);
    body.SetVelocity({1, 0, 0});
    scene.FixedSteps(5);
    // Writing the transform directly must relocate the body yet keep its velocity: five more steps
    // at 1 m/s add 0.1 to the new x of 10.
    ball.transform().SetPosition({10, 0, 0});
    scene.FixedSteps(5);
    EXPECT_NEAR(ball.transform().position().x, 10.1f, 1e-3f);
    EXPECT_NEAR(body.velocity().x, 1.f, 1e-4f);
    // The query finds the ball at its new place, so the collider followed too, not just the
    // transform.
    EXPECT_EQ(engine::Physics::OverlapSphere({10.1f, 0, 0}, 0.1f).size(), 1u);
}

TEST_F(RigidbodyTest, DisablingTheRigidbodyLeavesAPlainCollider)
{
    auto& ball = scene.Sphere("Ball", {0, 0, 0}, 0.5f);
    auto& body = Body(ball);
    scene.FixedSteps(10);
    float y = ball.transform().position().y;
    EXPECT_LT(y, 0.f);
    body.SetEnabled(false);
    scene.FixedSteps(10);
    // With the body disabled neither gravity nor the speed already gained moves the ball, while
    // the collider stays attached to it and visible to queries.
    EXPECT_FLOAT_EQ(ball.transform().position().y, y);
    EXPECT_EQ(ball.GetComponent<engine::SphereCollider>()->attachedRigidbody(), &body);
    EXPECT_EQ(engine::Physics::OverlapSphere({0, y, 0}, 0.1f).size(), 1u);
}

// A thin wall (0.1 thick, its near face at z = 4.95) and a body fired at it at 40 m/s: 0.8 units per
// step, eight times the wall's thickness.
enum class Projectile { SolidSphere, SolidArrow, TriggerArrow };

class FastBodyTest : public ::testing::TestWithParam<Projectile> {
protected:
    PhysicsTestScene scene;
};

TEST_P(FastBodyTest, DoesNotTunnelThroughAThinWall)
{
    auto& wall = scene.Box("Wall", {0, 0, 5}, {4, 4, 0.1f}, 8);
    auto& shot = scene.host.Create("Shot");
    // Even the arrow, reaching 0.25 either side of its centre, clears the wall: its tip is at 4.80
    // on one step and its tail at 5.10 on the next, with the wall spanning 4.95 to 5.05.
    shot.transform().SetPosition({0, 0, 0.55f});  // poses at 4.55 and 5.35: none touches the wall
    bool trigger = GetParam() == Projectile::TriggerArrow;
    if (GetParam() == Projectile::SolidSphere) {
        shot.AddComponent<engine::SphereCollider>().SetRadius(0.05f);
    } else {
        auto& box = shot.AddComponent<engine::BoxCollider>();
        box.SetSize({0.1f, 0.1f, 0.5f});
        box.SetIsTrigger(trigger);
    }
    auto& log = shot.AddComponent<WallLog>();
    log.stick = trigger;
    auto& body = shot.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    // Keeps the arrow's long side along z, on which the expected stopping distance depends.
    body.SetFreezeRotation(true);
    // The mass must be set before the impulse, which is divided by it when applied: 4 / 0.1 = 40
    // m/s.
    body.SetMass(0.1f);
    body.AddForce({0, 0, 40.f * 0.1f}, ForceMode::Impulse);

    // One second of flight; unhindered, the shot would end at about z = 40.55.
    scene.FixedSteps(50);
    float z = shot.transform().position().z;
    EXPECT_LT(z, 4.95f) << "passed through the wall";
    EXPECT_GT(z, 4.f) << "stopped short of the wall";
    if (trigger) {
        // The trigger arrow reports the wall once and sticks where it met it.
        EXPECT_THAT(log.entries, ::testing::ElementsAre("Wall"));
        // The arrow's tip meets the near face when its centre is half a length, 0.25, in front of
        // it: z = 4.70.
        EXPECT_NEAR(z, 4.95f - 0.25f, 0.06f);
        EXPECT_TRUE(body.isKinematic());
    }
    (void)wall;
}

INSTANTIATE_TEST_SUITE_P(Projectiles, FastBodyTest,
                         ::testing::Values(Projectile::SolidSphere, Projectile::SolidArrow,
                                           Projectile::TriggerArrow),
                         [](const auto& info) {
                             // The names become part of the test names, so they must be unique and
                             // alphanumeric. Each return builds a std::string because the lambda's
                             // return type is deduced and has to agree.
                             switch (info.param) {
                                 case Projectile::SolidSphere: return std::string("SolidSphere");
                                 case Projectile::SolidArrow: return std::string("SolidArrow");
                                 case Projectile::TriggerArrow: return std::string("TriggerArrow");
                             }
                             return std::string();
                         });

TEST(FastBodyTriggers, AFastBodyReportsATriggerItCrossedBetweenTwoSteps)
{
    PhysicsTestScene scene;
    auto& gate = scene.Box("Gate", {0, 0, 5}, {2, 2, 0.2f}, 0, /*trigger=*/true);
    // The reverse of the trigger arrow: here the obstacle is the trigger and has no Rigidbody, so
    // stick stays false.
    auto& gateLog = gate.AddComponent<WallLog>();
    auto& ball = scene.Sphere("Ball", {0, 0, 0.55f}, 0.05f);  // poses at 4.55 and 5.35 miss the gate
    auto& body = ball.AddComponent<Rigidbody>();
    body.SetUseGravity(false);
    body.SetVelocity({0, 0, 40});
    scene.FixedSteps(20);
    // Twenty steps of 0.8 from 0.55 give z = 16.55 if the gate does not slow the ball.
    EXPECT_GT(ball.transform().position().z, 10.f);  // a solid body goes on through a trigger
    EXPECT_THAT(gateLog.entries, ::testing::ElementsAre("Ball"));
}

}  // namespace
