#pragma once

#include <string_view>

// The older key table. Nothing reads or writes these keys any more; the names stay reserved so no new
// key takes one of them over.
struct PlayerPrefsKeys {
    static constexpr std::string_view IsVibrate = "IsVibrate";
    static constexpr std::string_view LEVEL = "LEVEL";
    static constexpr std::string_view SKIN_UNLOCK_STATE_ = "SKIN_UNLOCK_STATE_";
    static constexpr std::string_view CURRENT_SELECT_SKIN = "CURRENT_SELECT_SKIN";
    static constexpr std::string_view MONEY_KEY = "MONEY_KEY";
};
