/*
 * Draws a wheel slot as either a cosmetic or a coin amount, decided afresh on each Draw from the
 * copied reward and the cosmetic's current ownership. OnChangeSkin triggers Draw too, so a slot
 * turns into coins once its cosmetic is unlocked.
 */
#include "game/Scripts/GUI/SpinItemTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

void SpinItemTavrin::Start()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.Add(this, [this] { Draw(); });
}

void SpinItemTavrin::OnDestroy()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.RemoveAll(this);
}

void SpinItemTavrin::SetUp(const SpinRewardItemDataTavrin& data)
{
    currentData = data;
    Draw();
}

void SpinItemTavrin::Draw()
{
    // Everything is hidden first, so a slot that changes kind leaves nothing of its former look
    // behind.
    if (quantity) quantity->gameObject().SetActive(false);
    if (skinIcon) skinIcon->gameObject().SetActive(false);
    if (coinIcon) coinIcon->gameObject().SetActive(false);
    const ShopDataTavrin* cosmetic = currentData.RewardData.get();
    // A Skin slot without its record also falls through to the coin look.
    const bool paysCosmetic =
        currentData.Type == RewardTypeTavrin::Skin && cosmetic && !cosmetic->IsUnlocked();
    if (paysCosmetic) {
        if (skinIcon) {
            skinIcon->gameObject().SetActive(true);
            if (cosmetic->Avatar)
                skinIcon->SetSprite(engine::ui::Sprite{cosmetic->Avatar->name, skinIcon->sprite().nativeSize});
        }
        return;
    }
    if (coinIcon) coinIcon->gameObject().SetActive(true);
    if (quantity) {
        quantity->gameObject().SetActive(true);
        quantity->SetText(std::to_string(currentData.value));
    }
}
