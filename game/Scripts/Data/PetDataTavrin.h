#pragma once

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/ShopDataTavrin.h"

// A pet: its model is spawned by the pet follower and in the shop preview.
class PetDataTavrin : public ShopDataTavrin {
public:
    PetDataTavrin() { Type = InventoryType::Pet; }

    // The pet model template (a PetModelTavrin once the pet follower exists); never null once loaded.
    engine::PrefabRef Model;
};
