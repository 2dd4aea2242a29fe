#pragma once

#include "engine/core/Prefab.h"
#include "game/Scripts/Data/ShopDataTavrin.h"

// A hat: its model goes under the hat anchor of a full-body model and of the shop preview.
class HatDataTavrin : public ShopDataTavrin {
public:
    HatDataTavrin() { Type = InventoryType::Hat; }

    // The hat's model template; never null once loaded.
    engine::PrefabRef Model;
};
