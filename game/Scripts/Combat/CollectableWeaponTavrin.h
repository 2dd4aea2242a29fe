#pragma once

#include <memory>

#include "game/Scripts/Combat/CollectableItemTavrin.h"

class WeaponDataTavrin;

// A weapon dropped by a broken box. Only a hider player takes it (it stays for a seeker); it is used
// up even when the player is too busy to arm itself at that moment.
class CollectableWeaponTavrin : public CollectableItemTavrin {
public:
    void SetWeapon(std::shared_ptr<WeaponDataTavrin> data) { CurrentData = std::move(data); }
    const std::shared_ptr<WeaponDataTavrin>& GetCurrentData() const { return CurrentData; }
    void OnHitCharacter(PlayerTavrin* character) override;

private:
    std::shared_ptr<WeaponDataTavrin> CurrentData;
};
