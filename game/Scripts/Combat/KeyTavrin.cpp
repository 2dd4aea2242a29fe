/*
 * Raises the data manager's key count by one on pick-up; without an audio or data manager the key
 * still recycles.
 */
#include "game/Scripts/Combat/KeyTavrin.h"

#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

void KeyTavrin::OnHitCharacter(PlayerTavrin* character)
{
    CollectableItemTavrin::OnHitCharacter(character);
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(SFX_INDEX);
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->SetKey(data->Key() + 1);
    Recyle();
}
