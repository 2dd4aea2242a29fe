#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/World.h"

// The options of one run of the game (what the command line chose), held by the run's world: two
// worlds in one process, as tests make, never see each other's. A world whose runner set nothing
// reads the defaults.
class RunSettingsTavrin : public engine::WorldSubsystem {
public:
    explicit RunSettingsTavrin(engine::World&) {}

    // The settings of that world, created with the defaults on first use.
    static RunSettingsTavrin& Of(engine::World& world) { return world.Subsystem<RunSettingsTavrin>(); }

    // The development keys (--dev) are read.
    bool developmentKeys = false;
    // Zero-based level shown instead of the player's current one, without touching the stored
    // progress; none: the current level.
    std::optional<int> levelOverride;
    // The seed the random source was started from, when one was given.
    std::optional<std::uint64_t> seed;
};
