/*
 * Adds one coin to the data manager's count on pick-up; recycling comes last, after the effect and
 * sound have been started.
 */
#include "game/Scripts/Combat/CoinTavrin.h"

#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

void CoinTavrin::OnHitCharacter(PlayerTavrin* character)
{
    CollectableItemTavrin::OnHitCharacter(character);
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(SFX_INDEX);
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->SetCoin(data->Coin() + 1);
    Recyle();
}
