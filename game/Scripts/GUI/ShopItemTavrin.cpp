/*
 * Keeps one cell's picture, price and badge in step with its record. SetUp stores the record and
 * draws it; ResetState then redraws the badge alone, and Start ties it to OnChangeSkin so a change
 * made elsewhere shows without another SetUp. A tap and a worn record both report through
 * OnSelect, so that handler must be assigned before SetUp.
 */
#include "game/Scripts/GUI/ShopItemTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"

void ShopItemTavrin::Start()
{
    if (mainButton) mainButton->onClick.Add(this, [this] { OnClickMainButton(); });
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.Add(this, [this] { ResetState(); });
}

void ShopItemTavrin::OnDestroy()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnChangeSkin.RemoveAll(this);
}

void ShopItemTavrin::SetUp(const std::shared_ptr<ShopDataTavrin>& data)
{
    currentData_ = data;
    if (!data) return;
    if (priceText) priceText->SetText(std::to_string(data->Price));
    ResetState();
    // Takes over the size of the sprite already shown, as the avatar gives only a name here.
    if (icon && data->Avatar) icon->SetSprite(engine::ui::Sprite{data->Avatar->name, icon->sprite().nativeSize});
    if (data->IsSelected() && OnSelect) OnSelect(*this);
}

void ShopItemTavrin::ResetState()
{
    for (engine::GameObject* badge : {buyGroup.Get(), selectedGroup.Get(), spinGroup.Get()}) {
        if (badge) badge->SetActive(false);
    }
    isSelected = false;
    if (!currentData_) return;
    if (currentData_->IsSelected()) {
        if (selectedGroup) selectedGroup->SetActive(true);
        isSelected = true;
    } else if (!currentData_->IsUnlocked()) {
        // Reached only while locked, so an owned cosmetic that is not worn keeps every badge off.
        engine::GameObject* badge = currentData_->UnlockType == UnlockType::Reward ? spinGroup.Get() : buyGroup.Get();
        if (badge) badge->SetActive(true);
    }
}

void ShopItemTavrin::OnClickMainButton()
{
    isSelected = true;
    if (OnSelect) OnSelect(*this);
}
