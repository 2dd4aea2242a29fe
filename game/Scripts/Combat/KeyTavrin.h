#pragma once

#include "game/Scripts/Combat/CollectableItemTavrin.h"

// One key for the player; sound effect 26.
class KeyTavrin : public CollectableItemTavrin {
public:
    static constexpr int SFX_INDEX = 26;
    void OnHitCharacter(PlayerTavrin* character) override;
};
