#include "engine/core/Random.h"

#include <algorithm>
#include <random>

namespace engine {

namespace {

std::mt19937_64 MakeSeeded()
{
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return std::mt19937_64(seed);
}

std::mt19937_64& Engine()
{
    static std::mt19937_64 engine = MakeSeeded();
    return engine;
}

// Uniform in [0, bound) without modulo bias: draws in the short tail that would favour small values
// are thrown away (at most half the draws for any bound, usually almost none).
std::uint64_t Below(std::uint64_t bound)
{
    const std::uint64_t threshold = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
        const std::uint64_t bits = Engine()();
        if (bits >= threshold) return bits % bound;
    }
}

// A uniform float in [-1, 1].
float Signed()
{
    return Random::value() * 2.0f - 1.0f;
}

}  // namespace

void Random::InitState(std::uint64_t seed)
{
    Engine().seed(seed);
}

std::uint64_t Random::NextBits()
{
    return Engine()();
}

int Random::Range(int min, int max)
{
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(Below(span)));
}

float Random::value()
{
    // 24 random bits are all a float's mantissa holds; dividing by 2^24 - 1 reaches 1 exactly.
    constexpr float kMax = static_cast<float>((1u << 24) - 1);
    return static_cast<float>(Engine()() >> 40) / kMax;
}

float Random::Range(float min, float max)
{
    const float t = value();
    const float result = min + (max - min) * t;
    // The product and the sum each round; keep the result inside the interval it was asked for.
    return std::clamp(result, std::min(min, max), std::max(min, max));
}

Vector3 Random::insideUnitSphere()
{
    // Rejection from the cube keeps the density uniform over the ball; about half the draws pass.
    for (;;) {
        const Vector3 p{Signed(), Signed(), Signed()};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

Vector2 Random::insideUnitCircle()
{
    for (;;) {
        const Vector2 p{Signed(), Signed()};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace engine
