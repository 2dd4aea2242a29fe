/*
 * Lights up a milestone when the stored spin count reaches value and, on a tap, shows the reward
 * screen and unlocks the cosmetic. The background and the button always change together through
 * ShowClaimable. Start subscribes to count changes and draws once itself.
 */
#include "game/Scripts/GUI/SpinRewardItemTavrin.h"

#include "engine/core/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/GUI/LuckySpinGUITavrin.h"
#include "game/Scripts/GUI/RewardGUITavrin.h"

using DorskExtension::GUI::GUIController;

void SpinRewardItemTavrin::Start()
{
    if (icon && dataReward && dataReward->Avatar)
        icon->SetSprite(engine::ui::Sprite{dataReward->Avatar->name, icon->sprite().nativeSize});
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (data) {
        data->OnSpinCountChange.Add(this, [this](std::int32_t count) { Draw(count); });
        // The signal reports only later changes, so the count already stored is drawn by hand.
        Draw(data->SpinCount());
    }
    if (rewardButton) rewardButton->onClick.Add(this, [this] { OnClick(); });
}

void SpinRewardItemTavrin::OnDestroy()
{
    if (DataManagerTavrin* data = DataManagerTavrin::Ins()) data->OnSpinCountChange.RemoveAll(this);
}

bool SpinRewardItemTavrin::IsClaimable(std::int32_t spinCount) const
{
    // The count is a threshold, not a price: with value 10, counts 10 and 14 both qualify, and
    // claiming deducts nothing. Ownership is what ends the claim.
    return dataReward && spinCount >= value && !dataReward->IsUnlocked();
}

void SpinRewardItemTavrin::Draw(std::int32_t spinCount)
{
    ShowClaimable(IsClaimable(spinCount));
}

void SpinRewardItemTavrin::ShowClaimable(bool claimable)
{
    if (bgImage && bgSprites.size() >= 2) bgImage->SetSprite(bgSprites[claimable ? 0 : 1]);
    if (rewardButton) rewardButton->SetInteractable(claimable);
}

void SpinRewardItemTavrin::OnClick()
{
    const LuckySpinGUITavrin* spin = spinGUI.Get();
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Checks again at the tap, because ownership may have changed since the last draw. A turning
    // wheel or a closed spin screen also refuses the claim.
    if ((spin && (spin->IsSpinning() || !spin->isOpenning)) || !data || !IsClaimable(data->SpinCount())) return;
    const DorskExtension::GUI::GUIParams params{RewardTypeTavrin::Skin, dataReward, false};
    if (GUIController* screens = GUIController::Ins()) {
        // The reward screen comes with the match screens; the spin's own result shows it otherwise.
        const bool rewardScreen = engine::Resources::Exists(screens->UIPath + GUINamesTavrin::Reward);
        // The reward screen's own flag: it offers only the claim while it is set.
        RewardGUITavrin::IsSpinReward = rewardScreen;
        screens->ShowGUI(rewardScreen ? GUINamesTavrin::Reward : GUINamesTavrin::SpinReward, params);
    }
    data->UnLockSkin(dataReward);
    // This item listens to the spin count, not to unlocks, so it must switch itself off after the
    // claim.
    ShowClaimable(false);
}
