#pragma once

#include <cstdint>
#include <iosfwd>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "game/Scripts/Match/Team.h"

// One level of the catalogue: the map to load and the numbers that shape one match on it.
struct LevelData {
    // Map scene loaded additively for this level; never empty in a loaded catalogue.
    std::string SceneName;
    // Tutorial level: no role choice, no blindfold wait, tutorial hint, every bot counts as the last.
    bool IsTutorial = false;
    // The player's role on a tutorial level; ignored on other levels.
    Team PlayerTeam = Team::Seeker;
    // Bots of each team to place, 0 to 50; the player comes on top of its own team's number.
    std::int32_t NumOfSeeker = 0;
    std::int32_t NumOfHider = 0;
    // Play timer length in seconds, 0 to 3600, when the player is the seeker / a hider.
    std::int32_t TimePlayWithSeeker = 0;
    std::int32_t TimePlayWithHider = 0;
    // Carried for authoring; the game does not read it.
    float SeekerAttackAngle = 0.0f;
    // Sight distance, world units, of hider bots towards seekers.
    float SeekerRange = 0.0f;
    // Sight distance, world units, of seeker bots towards hiders.
    float HiderRange = 0.0f;

    // Reads one record. Every field is required and type-checked; PlayerTeam is "Seeker"/"Hider" or
    // 0/1. Numbers must be playable: bot counts in [0, 50], play times in [0, 3600] s, the angle in
    // [0, 360] degrees, sight ranges in [0, 1000]. On bad input returns nothing and sets `error` to
    // "<where>.<Field>: expected ..., got ..." (or "<where>: " and the record-level problem), for the caller
    // to place in its file; `where`
    // ("Datas[3]") may be empty, leaving the field name first.
    static std::optional<LevelData> FromJson(const nlohmann::json& record, std::string& error,
                                             const std::string& where = "");

    bool operator==(const LevelData&) const = default;
};

// Readable form for test failure output.
void PrintTo(const LevelData& level, std::ostream* out);
