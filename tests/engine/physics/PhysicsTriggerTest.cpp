#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/engine/physics/PhysicsTestScene.h"

namespace {

using engine::Vector3;
using tavrin::test::PhysicsTestScene;
using ::testing::ElementsAre;

// Notes every trigger entry it receives, with where its object was at that moment.
class EntryRecorder : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override
    {
        entries.push_back(other.gameObject().name());
        positions.push_back(transform().position());
        if (onEnter) onEnter(other);
    }
    std::vector<std::string> entries;
    std::vector<Vector3> positions;
    std::function<void(engine::Collider&)> onEnter;
};

// Moves its object by a fixed offset every fixed step.
class Stepper : public engine::Behaviour {
public:
    void FixedUpdate() override { transform().SetPosition(transform().position() + offset); }
    Vector3 offset{0.1f, 0, 0};
};

enum class MoverKind { Plain, Kinematic, Dynamic };

// A 1 x 1 x 1 trigger box at the origin and a sphere of radius 0.25 coming from x = -3 along +X at 5 m/s
// (0.1 per step): the shapes first touch at x = -0.75 and part after x = 0.75.
class TriggerTest : public ::testing::TestWithParam<MoverKind> {
protected:
    TriggerTest()
        : zone(scene.Box("Zone", {0, 0, 0}, {1, 1, 1}, 9, /*trigger=*/true)),
          mover(scene.Sphere("Mover", {-3, 0, 0}, 0.25f, 6)),
          zoneLog(zone.AddComponent<EntryRecorder>()),
          moverLog(mover.AddComponent<EntryRecorder>())
    {
    }

    void StartMoving(Vector3 velocity = {5, 0, 0})
    {
        switch (GetParam()) {
            case MoverKind::Plain: mover.AddComponent<Stepper>().offset = velocity * 0.02f; break;
            case MoverKind::Kinematic: {
                mover.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
                mover.AddComponent<Stepper>().offset = velocity * 0.02f;
                break;
            }
            case MoverKind::Dynamic: {
                auto& body = mover.AddComponent<engine::Rigidbody>();
                body.SetUseGravity(false);
                body.SetVelocity(velocity);
                break;
            }
        }
    }

    PhysicsTestScene scene;
    engine::GameObject& zone;
    engine::GameObject& mover;
    EntryRecorder& zoneLog;
    EntryRecorder& moverLog;
};

TEST_P(TriggerTest, FiresOnceOnEntryOnBothObjectsAndAgainAfterLeaving)
{
    StartMoving();
    scene.FixedSteps(20);  // x = -1.0: not there yet
    EXPECT_TRUE(zoneLog.entries.empty());
    scene.FixedSteps(5);  // x = -0.5: inside since -0.75
    ASSERT_THAT(zoneLog.entries, ElementsAre("Mover"));
    EXPECT_THAT(moverLog.entries, ElementsAre("Zone"));
    EXPECT_GE(moverLog.positions[0].x, -0.75f - 1e-3f);
    EXPECT_LE(moverLog.positions[0].x, -0.65f + 1e-3f);  // the step that first overlapped

    scene.FixedSteps(40);  // through and out the far side
    EXPECT_EQ(zoneLog.entries.size(), 1u);
    EXPECT_EQ(moverLog.entries.size(), 1u);

    // Back again: a new entry.
    if (auto* body = mover.GetComponent<engine::Rigidbody>(); body && !body->isKinematic())
        body->SetVelocity({-5, 0, 0});
    else
        mover.GetComponent<Stepper>()->offset = {-0.1f, 0, 0};
    scene.FixedSteps(30);
    EXPECT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_EQ(moverLog.entries.size(), 2u);
}

TEST_P(TriggerTest, DisabledOrInactiveTakesNoPartUntilBack)
{
    StartMoving();
    zone.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    scene.FixedSteps(30);  // x = 0: would be inside
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_TRUE(moverLog.entries.empty());

    // Enabled while overlapping: that is an entry.
    zone.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    scene.FixedSteps(1);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Mover"));

    // The mover leaves the hierarchy and comes back while still inside: a fresh entry.
    mover.SetActive(false);
    scene.FixedSteps(1);
    mover.SetActive(true);
    scene.FixedSteps(1);
    EXPECT_EQ(zoneLog.entries.size(), 2u);
    EXPECT_EQ(moverLog.entries.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerTest,
                         ::testing::Values(MoverKind::Plain, MoverKind::Kinematic, MoverKind::Dynamic),
                         [](const auto& info) {
                             switch (info.param) {
                                 case MoverKind::Plain: return std::string("PlainCollider");
                                 case MoverKind::Kinematic: return std::string("KinematicBody");
                                 case MoverKind::Dynamic: return std::string("DynamicBody");
                             }
                             return std::string();
                         });

class TriggerRulesTest : public ::testing::Test {
protected:
    TriggerRulesTest()
        : zone(scene.Box("Zone", {0, 0, 0}, {1, 1, 1}, 9, /*trigger=*/true)),
          visitor(scene.Sphere("Visitor", {-3, 0, 0}, 0.25f, 6)),
          zoneLog(zone.AddComponent<EntryRecorder>()),
          visitorLog(visitor.AddComponent<EntryRecorder>())
    {
    }

    PhysicsTestScene scene;
    engine::GameObject& zone;
    engine::GameObject& visitor;
    EntryRecorder& zoneLog;
    EntryRecorder& visitorLog;
};

TEST_F(TriggerRulesTest, NothingFiresWhileTimeScaleIsZero)
{
    engine::Time::SetTimeScale(0.f);
    visitor.transform().SetPosition({0, 0, 0});
    scene.host.Step(30);
    EXPECT_TRUE(zoneLog.entries.empty());
    engine::Time::SetTimeScale(1.f);
    scene.host.Step(2);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Visitor"));
}

TEST_F(TriggerRulesTest, LayerMatrixAppliesAtEachStep)
{
    engine::Physics::IgnoreLayerCollision(6, 9);
    visitor.transform().SetPosition({0, 0, 0});
    scene.FixedSteps(3);
    EXPECT_TRUE(zoneLog.entries.empty());

    engine::Physics::IgnoreLayerCollision(6, 9, false);
    scene.FixedSteps(1);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Visitor"));

    // The layer is read at the step: a visitor moved to an ignored layer and back is a new entry.
    engine::Physics::IgnoreLayerCollision(7, 9);
    visitor.SetLayer(7);
    scene.FixedSteps(1);
    visitor.SetLayer(6);
    scene.FixedSteps(1);
    EXPECT_EQ(zoneLog.entries.size(), 2u);
}

TEST_F(TriggerRulesTest, TriggerPairsNeedNoRigidBodyAndTwoTriggersCount)
{
    auto& second = scene.Sphere("Aura", {0, 0, 0.9f}, 0.5f, 0, /*trigger=*/true);
    auto& auraLog = second.AddComponent<EntryRecorder>();
    scene.FixedSteps(1);
    EXPECT_THAT(auraLog.entries, ElementsAre("Zone"));
    EXPECT_THAT(zoneLog.entries, ElementsAre("Aura"));
    // Colliders of the same object never report each other.
    second.transform().SetPosition({0, 0, 10});
    zone.AddComponent<engine::SphereCollider>();
    scene.FixedSteps(2);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Aura"));
}

TEST_F(TriggerRulesTest, GameCodeMayDestroyDisableAndThrowFromTheCallback)
{
    std::vector<std::string> zoneHeard;  // the zone's recorder goes with the zone
    zoneLog.onEnter = [&](engine::Collider& other) {
        zoneHeard.push_back(other.gameObject().name());
        other.SetEnabled(false);  // the pick-up takes the visitor out of physics at once
        engine::Object::Destroy(&zone);
        throw std::runtime_error("boom");
    };
    visitor.transform().SetPosition({0, 0, 0});
    scene.FixedSteps(1);
    EXPECT_THAT(zoneHeard, ElementsAre("Visitor"));
    // The entry happened while both were live, so the visitor hears about it too.
    EXPECT_THAT(visitorLog.entries, ElementsAre("Zone"));
    EXPECT_TRUE(scene.host.log().Contains("boom"));
    EXPECT_EQ(scene.physics().colliderCount(), 0u);
    EXPECT_EQ(scene.host.Find("Zone"), nullptr);

    visitor.GetComponent<engine::SphereCollider>()->SetEnabled(true);
    scene.FixedSteps(3);
    EXPECT_EQ(visitorLog.entries.size(), 1u);
}

TEST_F(TriggerRulesTest, DestroyedColliderLeavesWithoutDangling)
{
    // Destruction is deferred to the end of the frame, so the step of this frame still sees it.
    engine::Object::Destroy(&visitor);
    visitor.transform().SetPosition({0, 0, 0});
    scene.FixedSteps(1);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Visitor"));
    EXPECT_EQ(scene.physics().colliderCount(), 1u);

    // A new visitor at the same spot is a new entry; the old pair left with the old collider.
    auto& next = scene.Sphere("Next", {0, 0, 0}, 0.25f, 6);
    scene.FixedSteps(2);
    EXPECT_THAT(zoneLog.entries, ElementsAre("Visitor", "Next"));
    EXPECT_THAT(PhysicsTestScene::Names(engine::Physics::OverlapSphere({0, 0, 0}, 0.1f)),
                ElementsAre("Zone", "Next"));
    (void)next;
}

TEST_F(TriggerRulesTest, DisabledBehavioursAreNotCalled)
{
    zoneLog.SetEnabled(false);
    visitor.transform().SetPosition({0, 0, 0});
    scene.FixedSteps(1);
    EXPECT_TRUE(zoneLog.entries.empty());
    EXPECT_THAT(visitorLog.entries, ElementsAre("Zone"));
}

}  // namespace
