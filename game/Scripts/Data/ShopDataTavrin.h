#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/Scripts/Data/InventoryType.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/UnlockType.h"

// A cosmetic the player can own and wear: the base of HatDataTavrin, SkinDataTavrin and PetDataTavrin.
// Records are read-only once loaded and carry no player state: ownership, selection and watched
// advertisements live in the preference store and are reached through the three properties below.
class ShopDataTavrin {
public:
    virtual ~ShopDataTavrin() = default;

    // Unique within its kind; compared by exact (ordinal) equality; part of the per-item preference keys.
    std::string ID;
    // Equals the kind of the list holding the record and the record's class.
    InventoryType Type = InventoryType::Skin;
    ::UnlockType UnlockType = ::UnlockType::Unlock;
    // Coins to buy it (UnlockType Unlock), >= 0.
    std::int32_t Price = 0;
    // Rewarded advertisements that unlock it (UnlockType Unlock), >= 0.
    std::int32_t NumWatch = 0;
    // Icon in the shop, on the spin wheel, in prize boxes and on the reward screens; never null once loaded.
    std::shared_ptr<SpriteRef> Avatar;

    // Answered by the data store (DataManagerTavrin); without one, from the preference store directly
    // (the developer switch then does not apply).
    bool IsUnlocked() const;
    // The kind's selected ID equals this ID.
    bool IsSelected() const;
    std::int32_t NumWatched() const;

protected:
    ShopDataTavrin() = default;
};
