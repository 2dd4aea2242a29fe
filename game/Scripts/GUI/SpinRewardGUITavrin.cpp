/*
 * Presents a reward that was settled beforehand: OnOpen unpacks the parameters by position and
 * type, then shows either the icon or the coin group. Nothing here changes the player's data, so
 * closing by any route costs nothing.
 */
#include "game/Scripts/GUI/SpinRewardGUITavrin.h"

#include <any>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

namespace {
constexpr int kRewardSound = 32;
}

void SpinRewardGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (claimButton)
        claimButton->onClick.Add(this, [this] {
            // Ignores a tap made while the screen is not open, so a close is not asked for twice.
            if (isOpenning) Close(nullptr);
        });
}

bool SpinRewardGUITavrin::OnBack()
{
    Close(nullptr);
    return true;
}

void SpinRewardGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(kRewardSound);
    // Clears the previous result before any early return, so bad parameters leave neither an old
    // icon nor an old coin group on screen.
    if (coinGroup) coinGroup->SetActive(false);
    if (rewardIcon) rewardIcon->gameObject().SetActive(false);
    currentData = nullptr;
    coinReward = 0;
    if (!initParams || initParams->size() < 2) {
        engine::Log::Error("SpinRewardGUITavrin: opened without a reward");
        return;
    }
    // Reads the type first, as it decides which type the payload must hold.
    const auto* type = std::any_cast<RewardTypeTavrin>(&(*initParams)[0]);
    if (initParams->size() > 2) {
        if (const auto* unlock = std::any_cast<bool>(&(*initParams)[2])) mustUnlock = *unlock;
    }
    if (type && *type == RewardTypeTavrin::Skin) {
        const auto* data = std::any_cast<std::shared_ptr<ShopDataTavrin>>(&(*initParams)[1]);
        // Two failures are caught here: a payload of another type, and a pointer of the right type
        // that is null.
        if (!data || !*data) {
            engine::Log::Error("SpinRewardGUITavrin: a cosmetic reward without its cosmetic");
            return;
        }
        currentData = *data;
        if (rewardIcon) {
            rewardIcon->gameObject().SetActive(true);
            if (currentData->Avatar)
                rewardIcon->SetSprite(engine::ui::Sprite{currentData->Avatar->name, rewardIcon->sprite().nativeSize});
        }
        if (rewardText) rewardText->SetText(currentData->ID);
        return;
    }
    // The amount must be stored as exactly std::int32_t; a 64-bit value in the same place would
    // not match and would be logged as missing.
    const auto* coins = std::any_cast<std::int32_t>(&(*initParams)[1]);
    if (!type || !coins) {
        engine::Log::Error("SpinRewardGUITavrin: a coin reward without its amount");
        return;
    }
    coinReward = *coins;
    if (coinGroup) coinGroup->SetActive(true);
    if (rewardText) rewardText->SetText("+" + std::to_string(coinReward));
}
