/*
 * Pays out a won match and advances the skin reward. OnOpen resets the state and starts two
 * strands: a delayed collect button, and the skin panel that slides in, fills and may open the
 * reward screen. Either button ends in NextAndCollect, which pays once, loads the level and
 * closes; OnClose then leads home. Delayed steps carry this object's instance id, so KillTweens
 * can stop them on reopening, closing and destruction.
 */
#include "game/Scripts/GUI/WinGUITavrin.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RewardTypeTavrin.h"
#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/ImageSpritesTavrin.h"
#include "game/Scripts/GUI/MultipleCoinAnimationTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

namespace {

// Turns a product into a coin amount between 0 and kMaxCoin, dropping any fraction.
int64_t Saturated(double value)
{
    // Written as a negation so that NaN gives 0 too; the upper limit is tested before the cast,
    // since converting a double outside the integer's range is undefined.
    if (!(value > 0.0)) return 0;
    return value >= static_cast<double>(WinGUITavrin::kMaxCoin) ? WinGUITavrin::kMaxCoin
                                                                : static_cast<int64_t>(value);
}

}  // namespace

void WinGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (collectCoinButton) collectCoinButton->onClick.Add(this, &WinGUITavrin::OnClickCollect);
    if (collectMultipleCoinButton)
        collectMultipleCoinButton->onClick.Add(this, &WinGUITavrin::OnClickCollectMultiple);
}

void WinGUITavrin::OnDestroy()
{
    KillTweens();
}

void WinGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    KillTweens();
    collected = false;
    // No amount is negative, so -1 makes the next Update write the text even when the amount is 0.
    shownMultiplied = -1;
    waitingForAd = false;
    // The match that was won is over for good: none of its skills may end later.
    if (GamePlayGUITavrin* hud = GamePlayGUITavrin::Existing()) hud->CancelSkillEnds();

    if (collectCoinButton) {
        collectCoinButton->transform().SetLocalScale(engine::Vector3(0.f));
        collectCoinButton->gameObject().SetActive(false);
    }
    if (initParams && !initParams->empty()) {
        if (const auto* coin = std::any_cast<int32_t>(&(*initParams)[0]))
            currentCoin = std::max<int64_t>(*coin, 0);
    }
    if (coinText) coinText->SetText("Collect " + std::to_string(currentCoin));
    if (multiplier) multiplier->StartAnimation();
    // Puts the panel back at its start, as an earlier opening may have left it at the end
    // position.
    if (skinRewardGroup && skinRewardStart)
        skinRewardGroup->SetAnchoredPosition(skinRewardStart->anchoredPosition());
    isPlayingEffect = false;
    CheckSkinReward();

    engine::ui::Button* collect = collectCoinButton;
    // The plain collect button appears only after two seconds, growing from the zero scale set
    // above. The id lets a close within that time cancel it.
    engine::DOVirtual::DelayedCall(2.f, [collect] {
        if (!collect) return;
        collect->gameObject().SetActive(true);
        engine::DOScale(collect->transform(), 1.f, 0.5f).SetUpdate(true);
    }).SetId(GetInstanceID());
}

void WinGUITavrin::OnClose()
{
    // Stops pending steps first, so that no fill finishing later opens the reward screen over
    // home.
    KillTweens();
    if (multiplier) multiplier->StopAnimation();
    auto* screens = DorskExtension::GUI::GUIController::Ins();
    if (!screens) return;
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    // Tests exact counts, so the rating screen is asked for after the third and eighth level only,
    // and before home is shown.
    if (data && (data->NumLevelPlay == 3 || data->NumLevelPlay == 8)) screens->ShowGUI(GUINamesTavrin::Rate);
    screens->ShowGUI(GUINamesTavrin::Home);
}

void WinGUITavrin::Update()
{
    if (!multipleCoinText || !multiplier) return;
    const int64_t amount = Saturated(multiplier->GetMultiply() * static_cast<double>(currentCoin));
    if (amount == shownMultiplied) return;  // a new text only when the arrow crosses a zone
    shownMultiplied = amount;
    multipleCoinText->SetText(std::to_string(amount));
}

void WinGUITavrin::OnClickCollect()
{
    // Collecting waits while the reward bar plays or an ad is pending; otherwise the screen could
    // close under either.
    if (isPlayingEffect || waitingForAd) return;
    NextAndCollect();
}

void WinGUITavrin::OnClickCollectMultiple()
{
    // Rechecks what NextAndCollect checks, because an ad must not start for coins that can no
    // longer be paid.
    if (isPlayingEffect || waitingForAd || collected || !isOpenning) return;
    GameEventsTavrin::Send("kelvornbtn_xPrize");
    auto multiply = [this] {
        const double product =
            static_cast<double>(multiplier ? multiplier->GetMultiply() : 1.f) * currentCoin;
        // A half goes to the even neighbour in the default rounding mode: 25 coins at 1.5 give
        // 37.5 and pay 38, at 2.5 they give 62.5 and pay 62.
        currentCoin = Saturated(std::nearbyint(product));  // ties to even
        NextAndCollect();
    };
    MaxMediationController* ads = MaxMediationController::Ins();
    if (!ads) {
        multiply();
        return;
    }
    waitingForAd = true;
    // The ad may outlast this screen, so the callback tests the reference before running multiply,
    // which holds a bare this.
    engine::Ref<WinGUITavrin> self(this);
    ads->ShowRewardedAd("winx2coin", [self, multiply](bool success) {
        if (!self) return;
        self->waitingForAd = false;
        // Without success the amount is unchanged and the screen stays open, with both buttons
        // usable again.
        if (success) multiply();
    });
}

void WinGUITavrin::NextAndCollect()
{
    if (collected || !isOpenning) return;
    // Set before paying, so a second call in the same opening cannot add the coins twice.
    collected = true;
    // The sum is made in 64 bits and capped before it is narrowed; a negative stored balance
    // counts as 0.
    if (DataManagerTavrin* data = DataManagerTavrin::Ins())
        data->SetCoin(
            static_cast<int32_t>(std::min(kMaxCoin, std::max<int64_t>(data->Coin(), 0) + currentCoin)));
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->LoadLevel();
    Close(nullptr);
}

void WinGUITavrin::CheckSkinReward()
{
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (skinRewardGroup) skinRewardGroup->gameObject().SetActive(false);
    if (!data) return;
    currentRewardData = data->CurrentSkinRewardData();
    // A missing or already owned target restarts the progress at 0 and draws another locked skin,
    // so progress made for one skin is not carried to the next.
    if (!currentRewardData || data->IsUnLockSkin(*currentRewardData)) {
        data->SetSkinRewardProgress(0);
        currentRewardData = data->GetRandomSkinLocked();
    }
    if (!currentRewardData) return;  // every skin is owned: no panel
    if (skinRewardGroup) skinRewardGroup->gameObject().SetActive(true);
    // One frame later, as the screen has settled.
    engine::DOVirtual::DelayedCall(0.f, [this] { PlayProgress(); }).SetId(GetInstanceID());
}

// Saves the new progress first and animates it afterwards, so closing the screen midway loses no
// step.
void WinGUITavrin::PlayProgress()
{
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data || !currentRewardData) return;
    data->SetSkinRewardProgress(data->SkinRewardProgress() + 1);
    ImageSpritesTavrin::Show(bgSkinRewardImage, currentRewardData->Avatar);
    ImageSpritesTavrin::Show(skinRewardImage, currentRewardData->Avatar);
    const int progress = data->SkinRewardProgress();
    // Below level 4 two steps fill the bar, from level 4 on it takes four.
    const int target = data->CurrentLevel() < 4 ? 2 : 4;
    const bool full = progress >= target;
    if (full) {
        // Clears the stored progress at once; the local copy still drives the animation up to
        // 100%.
        data->SetSkinRewardProgress(0);
        data->GetRandomSkinLocked();  // the next target; this one may be drawn again
    }
    // For progress 3 of 4 the bar runs from 0.5 to 0.75; for the first step it starts at 0.
    lastPercent = static_cast<float>(progress - 1) / static_cast<float>(target);
    currentPercent = static_cast<float>(progress) / static_cast<float>(target);
    if (skinRewardImage) skinRewardImage->SetFillAmount(lastPercent);
    ShowPercent(lastPercent);
    isPlayingEffect = true;
    // A copy of its own keeps this reward for the callbacks, even if currentRewardData changes
    // meanwhile.
    std::shared_ptr<ShopDataTavrin> reward = currentRewardData;
    // The fill starts only when the panel has arrived; number and bar then run side by side for
    // one second.
    ActiveSkinRewardGroup(true, [this, full, reward] {
        const int id = GetInstanceID();
        engine::DOVirtual::Float(lastPercent, currentPercent, 1.f, [this](float v) {
            ShowPercent(v);
        }).SetId(id);
        auto filled = [this, full, reward] {
            // Releases the collect buttons whether or not the bar is full; only a full one slides
            // the panel out and opens the reward screen.
            isPlayingEffect = false;
            if (!full) return;
            ActiveSkinRewardGroup(false, {});
            if (auto* screens = DorskExtension::GUI::GUIController::Ins())
                screens->ShowGUI(GUINamesTavrin::Reward,
                                 DorskExtension::GUI::GUIParams{RewardTypeTavrin::Skin, reward, true});
        };
        if (skinRewardImage) {
            engine::ui::DOFillAmount(*skinRewardImage, currentPercent, 1.f).SetId(id).OnComplete(filled);
        } else {
            // With no image to fill, a plain delay of the same second still leads to the same
            // ending.
            engine::DOVirtual::DelayedCall(1.f, filled, false).SetId(id);
        }
    });
}

void WinGUITavrin::ActiveSkinRewardGroup(bool isShow, std::function<void()> finish)
{
    // Both directions share this handle, so a new move replaces the running one and drops its
    // finish.
    rewardMoveTween.Kill();
    engine::ui::RectTransform* to = isShow ? skinRewardEnd : skinRewardStart;
    if (!skinRewardGroup || !to) {
        // With nothing to move, finish runs at once; otherwise the fill and the release of the
        // buttons would not follow.
        if (finish) finish();
        return;
    }
    rewardMoveTween = engine::ui::DOAnchorPos(*skinRewardGroup, to->anchoredPosition(), timeShowRewardSkin);
    if (finish) rewardMoveTween.OnComplete(std::move(finish));
}

void WinGUITavrin::ShowPercent(float percent)
{
    // The cast drops the fraction, so 0.629 reads 62% and 100% appears only at the full value.
    if (rewardPercent) rewardPercent->SetText(std::to_string(static_cast<int>(percent * 100.f)) + "%");
}

void WinGUITavrin::KillTweens()
{
    // The panel's move is not tagged with the id, so it needs its own kill.
    rewardMoveTween.Kill();
    engine::Tween::Kill(GetInstanceID());
}
