#pragma once

#include <cstdint>

#include "bench/peer/GodotRandom.h"

namespace peer {

// The Godot script's Rng class: xorshift32 for Fraction() (its randf() called on the object). Its
// Range() (range_f) calls randf() without `self`, which GDScript resolves to the built-in function,
// so it draws from Godot's global generator, shared by every Rng object; that is what decides the map,
// the spawn points and the wander timers and directions in the Godot runs, so it is what we draw from.
class Xorshift32 {
public:
    Xorshift32(uint32_t seed, GodotRandom& global) : state_(seed == 0 ? 0x9E3779B9u : seed), global_(&global)
    {
    }

    uint32_t NextU32()
    {
        uint32_t x = state_;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        state_ = x;
        return x;
    }
    // In [0, 1), doubles as GDScript's floats are.
    double Fraction() { return static_cast<double>(NextU32()) / 4294967296.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(global_->Fraction()); }

private:
    uint32_t state_;
    GodotRandom* global_;
};

}  // namespace peer
