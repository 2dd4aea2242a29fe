#pragma once

#include <cstdint>

// The values written to a model animator's "StateType" parameter.
enum class CharacterAnimState : int32_t {
    Idle = 0,
    Run = 1,
    Attack = 2,
    BlindFold = 3,  // a seeker waiting at the start of play
    Found = 4,      // a seeker bot that has caught the player
    Die = 5,
    Win = 6,
};
