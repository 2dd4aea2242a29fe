#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The two sides of a match. The numeric values are stored in data (level catalogue) and must not
// change.
enum class Team : std::int32_t {
    Seeker = 0,  // the ghost team that hunts
    Hider = 1,   // the human team that runs and strikes back
};

// "Seeker" or "Hider" (used as text in analytics event names); "Unknown" for any other value.
constexpr std::string_view ToString(Team team)
{
    switch (team) {
        case Team::Seeker: return "Seeker";
        case Team::Hider: return "Hider";
    }
    return "Unknown";
}

// The other team: Hider for Seeker, Seeker for Hider.
constexpr Team Opposite(Team team)
{
    return team == Team::Seeker ? Team::Hider : Team::Seeker;
}

// The team named exactly "Seeker" or "Hider"; nothing for any other text.
constexpr std::optional<Team> TeamFromString(std::string_view text)
{
    if (text == "Seeker") return Team::Seeker;
    if (text == "Hider") return Team::Hider;
    return std::nullopt;
}
