#pragma once

#include "engine/core/Prefab.h"

namespace content {

// Settings of the arrow template.
struct ArrowTemplateSettings {
    const char* name = "Arrow";
    float length = 0.6f;  // world units along its flight (local Z)
    float thickness = 0.08f;
    float mass = 1.f;      // kg: the launch impulse over this is the launch speed
    float lifetime = 5.f;  // seconds of game time before it goes back to the pool by itself
};

// The pooled arrow fired by ranged attackers: a drawn shaft, an ArrowTavrin with its Rigidbody and
// BoxCollider on the "Ignore Raycast" layer, so one stuck in a wall never blocks an attacker's ray.
engine::PrefabRef ArrowTemplate(const ArrowTemplateSettings& settings = {});

}  // namespace content
