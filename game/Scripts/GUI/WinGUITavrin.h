#pragma once

#include <cstdint>
#include <memory>

#include "engine/tween/Tween.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class MultipleCoinAnimationTavrin;
class ShopDataTavrin;

// The win screen. It pays currentCoin ("Collect {0}", shown after 2 s) or, for a rewarded
// advertisement, currentCoin times the zone under the sweeping arrow; a multiplied amount stays the
// base of the next win (it compounds on purpose). Each win moves the skin-reward bar one step
// towards its cosmetic (2 wins while the stored level index is below 4, else 4) and a full bar opens
// the reward screen for it. Leaving loads the level the stored index now points at and opens home,
// after the rating screen on the run's third and eighth win.
//
// Coins are 64-bit inside and saturate at 2,147,483,647, both the base amount and the balance. One
// payout per opening: a second tap, or a tap while an advertisement runs or the bar fills, does
// nothing.
class WinGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    static constexpr int64_t kMaxCoin = 2147483647;

    void OnDestroy() override;
    // The multiplied amount, every frame.
    void Update() override;

    // Pays currentCoin, loads the next level and closes.
    void NextAndCollect();
    void OnClickCollect();
    void OnClickCollectMultiple();

    int64_t CurrentCoin() const { return currentCoin; }
    bool IsPlayingEffect() const { return isPlayingEffect; }
    float LastPercent() const { return lastPercent; }
    float CurrentPercent() const { return currentPercent; }
    const std::shared_ptr<ShopDataTavrin>& CurrentRewardData() const { return currentRewardData; }

    // --- template values ---
    engine::ui::Text* multipleCoinText = nullptr;
    engine::ui::Text* coinText = nullptr;
    engine::ui::Button* collectCoinButton = nullptr;
    engine::ui::Button* collectMultipleCoinButton = nullptr;
    MultipleCoinAnimationTavrin* multiplier = nullptr;
    float timeShowRewardSkin = 0.5f;
    engine::ui::RectTransform* skinRewardGroup = nullptr;
    engine::ui::RectTransform* skinRewardStart = nullptr;
    engine::ui::RectTransform* skinRewardEnd = nullptr;
    engine::ui::Text* rewardPercent = nullptr;
    engine::ui::Image* bgSkinRewardImage = nullptr;
    engine::ui::Image* skinRewardImage = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
    void OnClose() override;

private:
    void CheckSkinReward();
    void PlayProgress();
    void ActiveSkinRewardGroup(bool isShow, std::function<void()> finish);
    void ShowPercent(float percent);
    void KillTweens();

    engine::Tween rewardMoveTween;
    int64_t currentCoin = 2;
    float lastPercent = 0.f;
    float currentPercent = 0.f;
    bool isPlayingEffect = false;
    bool collected = false;
    bool waitingForAd = false;
    int64_t shownMultiplied = -1;
    std::shared_ptr<ShopDataTavrin> currentRewardData;
};
