#pragma once

#include "engine/math/Math.h"

namespace engine {

// One burst of particles, as a template describes it. Every particle of a burst starts inside a sphere
// of `radius` around the emitter, flies off in a random direction within `spreadAngle` degrees of
// +Y (180: any direction) at a random speed, falls with `gravity` (units per second squared along -Y),
// slows by `drag` (fraction of its speed lost per second), and fades from colorStart to colorEnd while
// its size goes from sizeStart to sizeEnd, over a random lifetime.
struct ParticleEffect {
    int count = 16;
    float lifetimeMin = 0.4f;  // seconds of game time
    float lifetimeMax = 0.8f;
    float speedMin = 2.f;  // units per second
    float speedMax = 4.f;
    float spreadAngle = 180.f;
    float radius = 0.f;
    float gravity = 9.8f;
    float drag = 0.f;
    float sizeStart = 0.25f;  // quad side, world units
    float sizeEnd = 0.05f;
    Color colorStart{1.f};
    Color colorEnd{1.f, 1.f, 1.f, 0.f};
};

}  // namespace engine
