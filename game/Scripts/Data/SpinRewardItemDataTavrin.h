#pragma once

#include <cstdint>
#include <memory>

#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"

// One slot of the lucky-spin wheel.
struct SpinRewardItemDataTavrin {
    RewardTypeTavrin Type = RewardTypeTavrin::Coin;
    // The cosmetic of a Skin slot (any kind; never null for a Skin slot once loaded); null for a Coin slot.
    // The same record object the cosmetic lists hold.
    std::shared_ptr<ShopDataTavrin> RewardData;
    // Weight of a Coin slot in the spin's coin draw, in thousandths (the draw rolls 0 to 999), >= 0.
    std::int32_t Percent = 0;
    // Coins paid: a Coin slot's amount; for a Skin slot, the coins paid instead when its cosmetic is
    // already unlocked. >= 0.
    std::int32_t value = 0;
};
