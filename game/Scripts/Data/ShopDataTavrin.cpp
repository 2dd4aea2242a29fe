/*
 * Each answer is fetched from DataManagerTavrin at call time; only the unlock question prefers the
 * live instance, while the other two go through static calls.
 */
#include "game/Scripts/Data/ShopDataTavrin.h"

#include "game/Scripts/Data/DataManagerTavrin.h"

bool ShopDataTavrin::IsUnlocked() const
{
    if (DataManagerTavrin* manager = DataManagerTavrin::Ins()) return manager->IsUnLockSkin(*this);
    return DataManagerTavrin::IsUnLockSkinStored(*this);
}

bool ShopDataTavrin::IsSelected() const
{
    return DataManagerTavrin::SelectedEquipmentID(Type) == ID;
}

std::int32_t ShopDataTavrin::NumWatched() const
{
    return DataManagerTavrin::NumWatchSkin(*this);
}
