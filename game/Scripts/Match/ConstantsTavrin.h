#pragma once

#include <string_view>

// Game-wide constants. Times are in seconds.
struct ConstantsTavrin {
    // Cap applied when the lucky-spin count is stored.
    static constexpr int MAX_SPIN_COUNT = 20;
    // Keys needed to open the prize board.
    static constexpr int KEY_TO_OPEN_BOX = 3;
    // Seekers' blindfold at the start of play; also the start countdown of the match screen.
    static constexpr int TIME_BLIND_FOLD = 5;
    static constexpr int TIME_USE_SCAN_SKILL = 10;
    static constexpr int TIME_USE_INVISIBLE_SKILL = 10;
    // How long a weapon taken with the weapon button lasts.
    static constexpr int TIME_USE_WEAPON = 10;
    // Time scale of the slow-motion finish.
    static constexpr float TIME_SCALE_DOWN_ATTACK = 0.2f;
    // Upgrade levels offered by the home screen.
    static constexpr int MAX_MOVE_SPEED_LEVEL = 10;
    static constexpr int MAX_ATTACK_SPEED_LEVEL = 10;
    // Revives allowed per match.
    static constexpr int MAX_TIME_REVIVE = 1;
    // Put back on the play timer when a seeker player revives.
    static constexpr int TIME_BONUS_REVIVE = 30;
    // Between two free lucky spins.
    static constexpr int TIME_DELAY_SPIN = 7200;
    // Prefix of every analytics event name.
    static constexpr std::string_view LOG_EXTRA_STRING = "kelvorn";
};
