/*
 * Arms the player with the carried weapon; a refusal returns before the effect and the recycling.
 */
#include "game/Scripts/Combat/CollectableWeaponTavrin.h"

#include "game/Scripts/Characters/PlayerTavrin.h"

void CollectableWeaponTavrin::OnHitCharacter(PlayerTavrin* character)
{
    if (!character || !character->CanCollectWeapon()) return;
    CollectableItemTavrin::OnHitCharacter(character);
    character->CollectWeapon(CurrentData);
    Recyle();
}
