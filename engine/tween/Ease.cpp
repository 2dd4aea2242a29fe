/*
 * Turns a normalised time into eased progress, and converts eases to and from their names.
 * EvaluateEase pins both ends first and then picks one closed formula per ease, with the power and
 * bounce families sharing the helpers below. One constant table backs the names, the parser and
 * the list of eases, so a new ease needs a row there as well as a case in the switch. No state is
 * kept between calls.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// The usual overshoot of the back curves (about 10 %).
constexpr float kBack = 1.70158f;

struct Entry {
    Ease ease;
    std::string_view name;
};

// Rows follow the declaration order of the enum, because kAll copies this order and AllEases
// promises it. With the size written out, a forgotten row would still compile and leave a zero
// entry, and 0 is no Ease.
constexpr std::array<Entry, 31> kEntries{{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},
    {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},
    {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},
    {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},
    {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},
    {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},
    {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},
    {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},
    {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"},
    {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"},
    {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// Built at compile time from the name table, so the two cannot drift apart. Static storage keeps
// the span returned by AllEases valid.
constexpr std::array<Ease, kEntries.size()> kAll = [] {
    std::array<Ease, kEntries.size()> all{};
    for (size_t i = 0; i < kEntries.size(); ++i) all[i] = kEntries[i].ease;
    return all;
}();

// Four parabolas of equal steepness, each lifted so that neighbours meet. The first reaches 1 at t
// = 1/2.75, since 7.5625 is 2.75 squared; the next dips to 0.75 at 1.5/2.75 and is back at 1 at
// 2/2.75.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        // Recentres t on the low point of this arc: t = 0.5 becomes about -0.045, which gives
        // 0.0156 + 0.75 = 0.7656.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float Power(float t, int n)
{
    float r = 1.f;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n)
{
    return Power(t, n);
}
// The in curve turned half a turn: for n = 2 and t = 0.25 it gives 1 - 0.5625 = 0.4375.
float OutPower(float t, int n)
{
    return 1.f - Power(1.f - t, n);
}
float InOutPower(float t, int n)
{
    return t < 0.5f ? Power(2.f, n - 1) * Power(t, n) : 1.f - Power(-2.f * t + 2.f, n) / 2.f;
}

}  // namespace

// A NaN time fails the t > 0 test and so yields 0. Past the two end checks t lies strictly between
// 0 and 1, which keeps the square roots of the circ curves real.
float EvaluateEase(Ease ease, float t)
{
    // Pinned ends: the curves below are only close to 0 and 1 there (bounce, elastic, expo), and a
    // tween must land exactly on its end value.
    if (!(t > 0.f)) return 0.f;
    if (t >= 1.f) return 1.f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.f - std::cos(t * kPi / 2.f);
        case Ease::OutSine: return std::sin(t * kPi / 2.f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.f) / 2.f;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InQuint: return InPower(t, 5);
        case Ease::OutQuint: return OutPower(t, 5);
        case Ease::InOutQuint: return InOutPower(t, 5);
        case Ease::InExpo: return std::pow(2.f, 10.f * t - 10.f);
        case Ease::OutExpo: return 1.f - std::pow(2.f, -10.f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.f, 20.f * t - 10.f) / 2.f
                            : (2.f - std::pow(2.f, -20.f * t + 10.f)) / 2.f;
        case Ease::InCirc: return 1.f - std::sqrt(1.f - t * t);
        case Ease::OutCirc: return std::sqrt(1.f - (t - 1.f) * (t - 1.f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.f - std::sqrt(1.f - 4.f * t * t)) / 2.f
                            : (std::sqrt(1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f)) + 1.f) / 2.f;
        // A sine with a period of 0.3 whose swing grows with t. The phase makes the sine -1 at t =
        // 1, so the curve heads for 1.
        case Ease::InElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            return -std::pow(2.f, 10.f * t - 10.f) * std::sin((t * 10.f - 10.75f) * c);
        }
        case Ease::OutElastic: {
            constexpr float c = 2.f * kPi / 3.f;
            return std::pow(2.f, -10.f * t) * std::sin((t * 10.f - 0.75f) * c) + 1.f;
        }
        case Ease::InOutElastic: {
            constexpr float c = 2.f * kPi / 4.5f;
            return t < 0.5f
                       ? -(std::pow(2.f, 20.f * t - 10.f) * std::sin((20.f * t - 11.125f) * c)) / 2.f
                       : std::pow(2.f, -20.f * t + 10.f) * std::sin((20.f * t - 11.125f) * c) / 2.f + 1.f;
        }
        // Below zero until t is about 0.63 (1.70158 / 2.70158), then climbs to 1.
        case Ease::InBack: return (kBack + 1.f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.f;
            return 1.f + (kBack + 1.f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, so the larger constant, about 2.59, keeps the
            // overshoot near 10 %.
            constexpr float c = kBack * 1.525f;
            return t < 0.5f
                       ? (4.f * t * t * ((c + 1.f) * 2.f * t - c)) / 2.f
                       : ((2.f * t - 2.f) * (2.f * t - 2.f) * ((c + 1.f) * (t * 2.f - 2.f) + c) + 2.f) / 2.f;
        }
        case Ease::InBounce: return 1.f - OutBounce(1.f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.f - OutBounce(1.f - 2.f * t)) / 2.f : (1.f + OutBounce(2.f * t - 1.f)) / 2.f;
    }
    return t;  // an out-of-range value read from data plays linearly
}

// The view points at a string literal, so it stays valid. ParseEase does not accept "Unknown"
// back.
std::string_view ToString(Ease ease)
{
    for (const Entry& entry : kEntries) {
        if (entry.ease == ease) return entry.name;
    }
    return "Unknown";
}

std::optional<Ease> ParseEase(std::string_view name)
{
    for (const Entry& entry : kEntries) {
        // Equal lengths keep the index below inside both names, and stop "In" from matching
        // "InSine".
        if (entry.name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            // The cast matters: std::tolower is undefined for negative char values other than EOF.
            same = std::tolower(static_cast<unsigned char>(name[i])) ==
                   std::tolower(static_cast<unsigned char>(entry.name[i]));
        }
        if (same) return entry.ease;
    }
    return std::nullopt;
}

std::span<const Ease> AllEases()
{
    return kAll;
}

}  // namespace engine
