#pragma once

#include "game/Scripts/Combat/CollectableItemTavrin.h"

// One coin for the player; sound effect 31.
class CoinTavrin : public CollectableItemTavrin {
public:
    static constexpr int SFX_INDEX = 31;
    void OnHitCharacter(PlayerTavrin* character) override;
};
