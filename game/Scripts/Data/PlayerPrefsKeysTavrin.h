#pragma once

#include <string_view>

// Names of the game's preference keys. Per-kind and per-cosmetic keys are plain concatenations without
// separators: SELECTED_SKIN + kind ("SELECTED_SKINHat"), IS_UNLOCK_SKIN / NUM_WATCH_SKIN + kind + ID.
struct PlayerPrefsKeysTavrin {
    // int, zero-based index into the level catalogue, default 0.
    static constexpr std::string_view CURRENT_LEVEL = "CURRENT_LEVEL";
    // date ({"value":N}), when the last free spin was taken; default year 1.
    static constexpr std::string_view FREE_SPIN_TIME_KEY = "FREE_SPIN_TIME_KEY";
    // int, spins taken, at most 20.
    static constexpr std::string_view SPIN_COUNT = "SPIN_COUNT";
    // Declared, read by nothing.
    static constexpr std::string_view DAILY_FREE_SPIN_COUNT = "DAILY_FREE_SPIN_COUNT";
    // Declared, read by nothing.
    static constexpr std::string_view FREE_REWARD_COUNT_DOWN_TIME = "FREE_REWARD_COUNT_DOWN_TIME";
    // bool (1/0), haptics on, default true.
    static constexpr std::string_view CAN_VIBRATE = "CAN_VIBRATE";
    // + kind: string, ID of the equipped cosmetic of that kind, default "Aang".
    static constexpr std::string_view SELECTED_SKIN = "SELECTED_SKIN";
    // string, ID of the cosmetic the win screen's progress bar fills towards, default "".
    static constexpr std::string_view CURRENT_REWARD_SKIN_ID = "CURRENT_REWARD_SKIN_ID";
    // + kind + ID: int, rewarded advertisements watched towards the cosmetic.
    static constexpr std::string_view NUM_WATCH_SKIN = "NUM_WATCH_SKIN";
    // + kind + ID: bool (1/0), cosmetic owned, default false.
    static constexpr std::string_view IS_UNLOCK_SKIN = "IS_UNLOCK_SKIN";
    // int, wins counted towards the reward cosmetic.
    static constexpr std::string_view SKIN_REWARD_PROGRESS = "SKIN_REWARD_PROGRESS";
    // int, coin balance.
    static constexpr std::string_view COIN = "Coin";
    // int, keys for the prize board.
    static constexpr std::string_view KEY = "Key";
    // int, upgrade levels.
    static constexpr std::string_view MoveSpeedLevelKey = "MoveSpeedLevel";
    static constexpr std::string_view AttackSpeedLevelKey = "AttackSpeedLevel";
    // Declared, read by nothing.
    static constexpr std::string_view IsPassedTutorialKey = "IsPassedTutorial";
    // int, set to 1 when the player rates the game; never read.
    static constexpr std::string_view IsRated = "IsRatedKey";
};
