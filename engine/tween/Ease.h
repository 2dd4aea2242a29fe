#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {

// Easing curves: each maps normalised time t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1.
// Back and elastic curves leave [0, 1] in between (overshoot). The values are stable: templates may
// store either the number or the name.
enum class Ease {
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease of every tween that names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress for t; t is clamped to [0, 1], so both ends are exact for every curve.
float EvaluateEase(Ease ease, float t);

// "OutBack" for Ease::OutBack.
std::string_view ToString(Ease ease);
// The ease of that name (case-insensitive, e.g. "outBack"), or nothing for an unknown name.
std::optional<Ease> ParseEase(std::string_view name);
// Every ease, in declaration order.
std::span<const Ease> AllEases();

}  // namespace engine
