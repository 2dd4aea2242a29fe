/*
 * Builds named boxes and spheres in a headless world, each an object with a position, a layer and
 * one collider, so that physics tests can query or step them. The host makes and steps the
 * objects, and the physics world is fetched from it.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// Small geometry built straight into a headless world.
class PhysicsTestScene {
public:
    static constexpr double kFixedStep = 0.02;

    // The position is the object's own and the size is the full edge length, so a box of size 1 at
    // z = 2 has faces at 1.5 and 2.5.
    engine::GameObject& Box(std::string name, engine::Vector3 position, engine::Vector3 size, int layer = 0,
                            bool trigger = false)
    {
        engine::GameObject& object = host.Create(std::move(name));
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(trigger);
        return object;
    }

    engine::GameObject& Sphere(std::string name, engine::Vector3 position, float radius, int layer = 0,
                               bool trigger = false)
    {
        engine::GameObject& object = host.Create(std::move(name));
        object.transform().SetPosition(position);
        object.SetLayer(layer);
        auto& sphere = object.AddComponent<engine::SphereCollider>();
        sphere.SetRadius(radius);
        sphere.SetIsTrigger(trigger);
        return object;
    }

    // Exactly n fixed steps: one per frame of 0.02 s.
    void FixedSteps(int n) { host.Step(n, kFixedStep); }

    engine::PhysicsWorld& physics() { return host.world().Subsystem<engine::PhysicsWorld>(); }

    // Keeps the order of the input and one name per collider, so tests can check order and
    // duplicates; the pointers must not be null.
    static std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders)
    {
        std::vector<std::string> names;
        for (auto* collider : colliders) names.push_back(collider->gameObject().name());
        return names;
    }

    HeadlessWorld host;
};

}  // namespace tavrin::test
