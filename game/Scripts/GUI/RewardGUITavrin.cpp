/*
 * Shows one reward, described by the positional list given to OnOpen, and closes on the first
 * answer. The entries are read with checked casts, so one of an unexpected type leaves its part of
 * the screen hidden. An accepted skin is unlocked by a callback that can run after the screen has
 * closed. IsSpinReward is static and is read at opening, so it has to be set before the screen is
 * shown.
 */
#include "game/Scripts/GUI/RewardGUITavrin.h"

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/ImageSpritesTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

namespace {

void SetShown(engine::GameObject* object, bool shown)
{
    if (object) object->SetActive(shown);
}

// Switches the whole object that carries the component, not the component alone.
void SetShown(engine::Component* component, bool shown)
{
    if (component) component->gameObject().SetActive(shown);
}

}  // namespace

void RewardGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (getItButton) getItButton->onClick.Add(this, &RewardGUITavrin::OnClickGetIt);
    if (loseItButton) loseItButton->onClick.Add(this, &RewardGUITavrin::OnClickLoseIt);
    // Claim shares the handler of Lose it: it closes the screen and grants nothing itself.
    if (claimButton) claimButton->onClick.Add(this, &RewardGUITavrin::OnClickLoseIt);
}

void RewardGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    answered = false;
    // Both are hidden first, so a coin reward does not appear beside the icon of an earlier skin.
    SetShown(coinGroup, false);
    SetShown(rewardIcon, false);
    SetShown(claimButton, IsSpinReward);
    if (!initParams || initParams->empty()) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing.
    const auto* type = std::any_cast<RewardTypeTavrin>(&(*initParams)[0]);
    if (type && initParams->size() >= 2) {
        const std::any& what = (*initParams)[1];
        if (*type == RewardTypeTavrin::Skin) {
            if (const auto* data = std::any_cast<std::shared_ptr<ShopDataTavrin>>(&what); data && *data) {
                currentData = *data;
                SetShown(rewardIcon, true);
                ImageSpritesTavrin::Show(rewardIcon, currentData->Avatar);
                if (rewardText) rewardText->SetText(currentData->ID);
            }
        } else if (const auto* coin = std::any_cast<int32_t>(&what)) {
            coinReward = *coin;
            SetShown(coinGroup, true);
            if (rewardText) rewardText->SetText("+" + std::to_string(coinReward));
        }
    }
    if (initParams->size() >= 3) {
        if (const bool* unlock = std::any_cast<bool>(&(*initParams)[2])) {
            mustUnlock = *unlock;
            SetShown(getItButton, mustUnlock);
            SetShown(loseItButton, mustUnlock);
        }
    }
}

void RewardGUITavrin::OnClickGetIt()
{
    if (answered || !isOpenning) return;
    answered = true;
    Close(nullptr);
    GameEventsTavrin::Send("kelvornbtn_winReward");
    // The callback keeps its own pointer to the record, because currentData may already belong to
    // a later opening when the advertisement ends.
    std::shared_ptr<ShopDataTavrin> data = currentData;
    auto unlock = [data] {
        if (DataManagerTavrin* store = DataManagerTavrin::Ins(); store && data) store->UnLockSkin(data);
    };
    if (MaxMediationController* ads = MaxMediationController::Ins()) {
        ads->ShowRewardedAd("get_reward", [unlock](bool success) {
            if (success) unlock();
        });
        return;
    }
    // Reached only when there is no advertisement controller; the skin is then unlocked at once.
    unlock();
}

void RewardGUITavrin::OnClickLoseIt()
{
    if (answered || !isOpenning) return;
    answered = true;
    Close(nullptr);
    // The flag outlives this opening; left set, it would show Claim at the next one too.
    IsSpinReward = false;
}
