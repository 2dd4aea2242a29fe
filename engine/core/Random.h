#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

// The engine's one random generator (a 64-bit Mersenne Twister, whose output the standard fixes
// bit for bit). Every range mapping is done here rather than with the standard distributions, so a
// seed gives the same draws with every compiler and standard library.
//
// The state is seeded from the system's entropy source at start-up; InitState makes the sequence
// reproducible (tests, replays). Not thread-safe: draw from the game thread only.
class Random {
public:
    static void InitState(std::uint64_t seed);

    // Uniform integer in [min, max): min inclusive, max exclusive. Returns min when max <= min.
    static int Range(int min, int max);
    // Uniform float between min and max, both ends included. If min > max the value still lies
    // between the two.
    static float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    static float value();
    // Uniform point in the ball of radius 1 (inside or on the sphere).
    static Vector3 insideUnitSphere();
    // Uniform point in the disc of radius 1.
    static Vector2 insideUnitCircle();

    // The raw 64-bit output, for code that builds its own mapping.
    static std::uint64_t NextBits();
};

}  // namespace engine
