#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/Scripts/Data/SpinRewardItemDataTavrin.h"

// The lucky-spin table: entry i is slot i of the wheel.
class SpinRewardDataTavrin {
public:
    std::vector<SpinRewardItemDataTavrin> ListReward;

    // Loads `{"ListReward": [{"Type": "Coin" | "Skin", "RewardData", "Percent", "value"}, ...]}`.
    // RewardData names a cosmetic as {"List": "<list asset name>", "ID": "<record ID>"}, the list being
    // the engine::Resources asset "Data/" + List; it is required for Skin slots and must be absent or
    // null for Coin slots. On a problem returns null and logs one error naming the file, the slot and the
    // field, also stored in *error when given.
    static std::shared_ptr<SpinRewardDataTavrin> LoadFromJson(const std::filesystem::path& file,
                                                              std::string* error = nullptr);
};
