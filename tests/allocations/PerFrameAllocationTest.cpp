// Per-frame paths allocate nothing once warm. This program counts every global allocation, so it
// lives apart from the other test programs.
#include <gtest/gtest.h>

#include <vector>

#include "CountingAllocator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"
#include "support/HeadlessWorld.h"

using namespace engine;

namespace {

// Counts the triggers it is in, so entering is delivered to a behaviour as in play.
class Visitor : public Behaviour {
public:
    void OnTriggerEnter(Collider&) override { ++entries; }
    int entries = 0;
};

class PerFrameAllocationTest : public ::testing::Test {
protected:
    // Six walking agents inside two large triggers, on a floor: the overlaps last from step to step.
    void AgentsInTriggers()
    {
        Box({0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, false);
        Box({-5.f, 1.f, 0.f}, {8.f, 4.f, 8.f}, true);
        Box({5.f, 1.f, 0.f}, {8.f, 4.f, 8.f}, true);
        for (int i = 0; i < 6; ++i) {
            GameObject& agent = headless.Create("Agent");
            agent.transform().SetPosition({i < 3 ? -5.f : 5.f, 0.f, float(i % 3) - 1.f});
            auto& capsule = agent.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(1.8f);
            capsule.SetCenter({0.f, 0.9f, 0.f});
            agent.AddComponent<Rigidbody>().SetIsKinematic(true);
            visitors.push_back(&agent.AddComponent<Visitor>());
        }
    }
    void Box(Vector3 position, Vector3 size, bool trigger)
    {
        GameObject& box = headless.Create("Box");
        box.transform().SetPosition(position);
        auto& collider = box.AddComponent<BoxCollider>();
        collider.SetSize(size);
        collider.SetIsTrigger(trigger);
    }
    // Walks every agent a little, keeping it inside its trigger.
    void Walk(int step)
    {
        for (size_t i = 0; i < visitors.size(); ++i) {
            Transform& t = visitors[i]->transform();
            Vector3 p = t.position();
            t.SetPosition({p.x + 0.01f * std::sin(0.1f * float(step + int(i))), 0.f, p.z});
        }
    }
    size_t Allocations() const { return bench::allocations.load(); }

    tavrin::test::HeadlessWorld headless;
    std::vector<Visitor*> visitors;
};

}  // namespace

TEST_F(PerFrameAllocationTest, PhysicsStepsWithCollidersInTriggers)
{
    AgentsInTriggers();
    PhysicsWorld& physics = headless.world().Subsystem<PhysicsWorld>();
    for (int step = 0; step < 10; ++step) physics.Step(0.02f);
    for (Visitor* visitor : visitors) ASSERT_EQ(visitor->entries, 1) << "each agent is inside one trigger";

    const size_t before = Allocations();
    for (int step = 0; step < 100; ++step) {
        Walk(step);
        physics.Step(0.02f);
    }
    EXPECT_EQ(Allocations() - before, 0u) << "allocations in 100 steps";
}

TEST_F(PerFrameAllocationTest, WorldFramesWithPhysicsAndTweens)
{
    AgentsInTriggers();
    for (Visitor* visitor : visitors) {
        DOMoveY(visitor->transform(), 0.5f, 0.75f).SetLoops(-1, LoopType::Yoyo);
    }
    headless.Step(30);

    const size_t before = Allocations();
    headless.Step(120);
    EXPECT_EQ(Allocations() - before, 0u) << "allocations in 120 frames";
}
