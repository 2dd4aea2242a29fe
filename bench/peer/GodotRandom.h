#pragma once

#include <cstdint>

namespace peer {

// Godot 3.2's global random generator (what GDScript's built-in randf() draws from): PCG32 with the
// engine's default seed and stream, never reseeded unless a script calls randomize(), which the
// workload does not. Fractions are 32-bit floats divided by 2^32 - 1, as Godot computes them.
class GodotRandom {
public:
    GodotRandom()
    {
        inc_ = (kDefaultInc << 1u) | 1u;
        Next();
        state_ += kDefaultSeed;
        Next();
    }

    uint32_t Next()
    {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ULL + inc_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((0u - rot) & 31u));
    }
    float Fraction() { return static_cast<float>(Next()) / static_cast<float>(0xFFFFFFFFu); }

private:
    static constexpr uint64_t kDefaultSeed = 12047754176567800795ULL;
    static constexpr uint64_t kDefaultInc = 1442695040888963407ULL;
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace peer
