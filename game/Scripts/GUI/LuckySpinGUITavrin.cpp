/*
 * Runs the lucky spin screen: it builds the wheel from the reward table, counts down to the next
 * free spin, draws a slot, turns the wheel and pays. A free tap or a rewarded advertisement leads
 * to SpinSingle, which draws the slot before anything moves; the animation only shows the result
 * and then calls PayReward. isSpinning is set from the draw until the payout and makes Busy()
 * refuse taps and the back button meanwhile. freeSpinAt_ drives Update on real time, while the
 * stored time in the data manager decides whether a free spin may be taken. OnOpen takes an empty
 * spinItems to mean that Start has not built the wheel yet.
 */
#include "game/Scripts/GUI/LuckySpinGUITavrin.h"

#include <any>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/Common/DateTime.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/GUI/LuckySpinAnimTavrin.h"
#include "game/Scripts/GUI/ShopGUITavrin.h"
#include "game/Scripts/GUI/SpinItemTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Services/Alarm.h"
#include "game/Scripts/Services/AudioManager.h"

using DorskExtension::GUI::GUIController;

namespace {

constexpr int kCoinChance = 800;

// Splits a number of seconds into two-digit fields: 3725 gives 3725 / 3600 = 1, 62 % 60 = 2 and
// 3725 % 60 = 5, so "01:02:05". snprintf cuts a longer text to the buffer instead of overrunning
// it.
std::string Clock(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

}  // namespace

void LuckySpinGUITavrin::SetUp()
{
    BaseGUI::SetUp();
    if (freeSpinButton) freeSpinButton->onClick.Add(this, [this] { OnClickSpineFree(); });
    if (watchToSpinButton) watchToSpinButton->onClick.Add(this, [this] { OnClickWatchSpinButton(); });
    if (backButton) backButton->onClick.Add(this, [this] { OnClickBack(); });
    // Back from the background: the countdown follows the stored time again.
    engine::Application::pauseChanged().Add(this, [this](bool paused) {
        // A negative freeSpinAt_ means that no countdown runs, so there is nothing to correct.
        if (!paused && freeSpinAt_ >= 0.0) CheckFreeSpin();
    });
}

void LuckySpinGUITavrin::Start()
{
    BuildWheel();
    ShowProgress();
    CheckFreeSpin();
}

void LuckySpinGUITavrin::OnDestroy()
{
    // The event belongs to the application, not to this screen, and its handler captured this;
    // left registered, it would be called on a destroyed object.
    engine::Application::pauseChanged().RemoveAll(this);
}

void LuckySpinGUITavrin::OnOpen(const DorskExtension::GUI::GUIParams* initParams)
{
    // Still set from the last time the screen was left; without the reset the back button would
    // stay dead on this visit.
    leaving_ = false;
    prevGUI = GUINamesTavrin::Home;
    if (initParams && !initParams->empty()) {
        // The pointer form of any_cast gives null instead of throwing when the first parameter is
        // not a std::string, and prevGUI then stays at Home.
        if (const auto* name = std::any_cast<std::string>(&initParams->front())) prevGUI = *name;
    } else {
        engine::Log::Warning("LuckySpinGUITavrin: opened without the screen to return to; back leads home");
    }
    // Started already: the countdown may have run on without the screen, or the clock moved.
    if (!spinItems.empty()) {
        ShowProgress();
        if (freeSpinAt_ >= 0.0) CheckFreeSpin();
    }
}

bool LuckySpinGUITavrin::OnBack()
{
    // The wheel turning keeps the screen.
    OnClickBack();
    return true;
}

void LuckySpinGUITavrin::BuildWheel()
{
    if (!rewardsData || !spinItemPrefab) {
        engine::Log::Error("LuckySpinGUITavrin: no spin table or slot template");
        return;
    }
    const auto& slots = rewardsData->ListReward;
    // Six slots give a step of 60 degrees, so slot 2 is placed at 2 * 60 - 24 = 96. An empty table
    // divides by 1 rather than by zero. The index used here is also the one DrawSlot returns and
    // the animation receives, so the table's order must not change after the wheel is built.
    const float step = 360.f / static_cast<float>(slots.empty() ? 1 : slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
        engine::GameObject& object = engine::ui::RectTransform::Instantiate(*spinItemPrefab, spinItemParent.Get());
        auto* item = object.GetComponent<SpinItemTavrin>();
        if (!item) continue;
        object.transform().SetLocalEulerAngles({0.f, 0.f, step * static_cast<float>(i) - 24.f});
        spinItems.emplace_back(item);
        item->SetUp(slots[i]);
    }
}

void LuckySpinGUITavrin::ShowProgress()
{
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const int count = data ? data->SpinCount() : 0;
    if (engine::ui::Slider* slider = progressSlider.Get()) {
        slider->SetMaxValue(static_cast<float>(ConstantsTavrin::MAX_SPIN_COUNT));
        slider->SetValueWithoutNotify(static_cast<float>(count));
    }
    if (progressText) progressText->SetText(std::to_string(count));
}

// Hides both the button and the timer, then brings back one of them by the stored time: the button
// when nothing is left, otherwise the timer through StartCountdown. Without a data manager the
// time left counts as 0.
void LuckySpinGUITavrin::CheckFreeSpin()
{
    if (freeSpinButton) freeSpinButton->gameObject().SetActive(false);
    if (timerGroup) timerGroup->SetActive(false);
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const int left = data ? data->TimeSpinLeft() : 0;
    engine::Log::Info("TIme spin left: " + std::to_string(left));
    if (left <= 0) {
        freeSpinAt_ = -1.0;
        if (freeSpinButton) freeSpinButton->gameObject().SetActive(true);
        return;
    }
    StartCountdown(left);
}

void LuckySpinGUITavrin::StartCountdown(int second)
{
    freeSpinAt_ = engine::Time::realtimeSinceStartup() + second;
    // No remaining time equals -1, so the Update call below writes the text at once and the timer
    // does not appear with an old value.
    shownSeconds_ = -1;
    if (timerGroup) timerGroup->SetActive(true);
    Update();
}

int LuckySpinGUITavrin::SecondsLeft() const
{
    if (freeSpinAt_ < 0.0) return 0;
    const double left = freeSpinAt_ - engine::Time::realtimeSinceStartup();
    // Adding 0.999 before the cast rounds up, so the text does not run ahead of the clock: 59.2
    // becomes 60.199 and shows 60, while exactly 60.0 becomes 60.999 and shows 60 too.
    return left > 0.0 ? static_cast<int>(left + 0.999) : 0;
}

void LuckySpinGUITavrin::Update()
{
    if (freeSpinAt_ < 0.0) return;
    const int left = SecondsLeft();
    if (left <= 0) {
        OnCountdownEnd();
        return;
    }
    // The text is set again only when the whole second has changed, not on each call.
    if (left != shownSeconds_ && timerText) timerText->SetText(Clock(left));
    shownSeconds_ = left;
}

void LuckySpinGUITavrin::OnCountdownEnd()
{
    // The negative mark makes Update return early from now on. The stored time is not read here,
    // which is why OnClickSpineFree asks for it again before it grants the spin.
    freeSpinAt_ = -1.0;
    if (timerGroup) timerGroup->SetActive(false);
    if (freeSpinButton) freeSpinButton->gameObject().SetActive(true);
    if (maxDailySpin) maxDailySpin->SetActive(false);
}

void LuckySpinGUITavrin::StartTimerFreeSpin(int second)
{
    if (second <= 0) {
        if (freeSpinButton) freeSpinButton->gameObject().SetActive(true);
    } else {
        StartCountdown(second);
    }
    try {
        // The delay is handed over in hours, with the fraction kept: 7200 seconds become 2.0.
        Alarm::Register("SpinAlarm", "FREE DAILY SPIN IS READY!", "Comeback and get attractive rewards",
                        static_cast<double>(second) / 3600.0, false);
    } catch (const std::exception& error) {
        // The spin matters more than its reminder.
        engine::Log::Warning(std::string("LuckySpinGUITavrin: the reminder was not scheduled: ") + error.what());
    }
}

void LuckySpinGUITavrin::OnClickSpineFree()
{
    if (Busy()) return;
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    // A second tap in the same frame, or a countdown that the stored time contradicts: no free spin.
    if (!data || data->TimeSpinLeft() > 0) return;
    if (freeSpinButton) freeSpinButton->gameObject().SetActive(false);
    if (timerGroup) timerGroup->SetActive(true);
    // Stored before the countdown starts, so that a later CheckFreeSpin, which reads this time,
    // agrees with what the timer shows.
    data->SetTimeSpineFree(DateTime::Now());
    StartTimerFreeSpin(ConstantsTavrin::TIME_DELAY_SPIN);
    SpinSingle();
    GameEventsTavrin::Send("kelvornbtn_luckySpin_freeSpin");
}

void LuckySpinGUITavrin::OnClickWatchSpinButton()
{
    if (Busy()) return;
    GameEventsTavrin::Send("kelvornbtn_luckySpin_adSpin");
    engine::Ref<LuckySpinGUITavrin> self(this);
    GameEventsTavrin::AfterRewarded("spin", [self] {
        // By the time the reward comes, the screen may be gone or another spin may be turning, so
        // both are checked again here.
        if (LuckySpinGUITavrin* spin = self.Get(); spin && !spin->isSpinning) spin->SpinSingle();
    });
}

int LuckySpinGUITavrin::DrawSlot(const SpinRewardDataTavrin& table, int r1, int r2, int pick)
{
    std::vector<int> coins;
    std::vector<int> cosmetics;
    for (int i = 0; i < static_cast<int>(table.ListReward.size()); ++i) {
        const SpinRewardItemDataTavrin& slot = table.ListReward[i];
        if (slot.Type == RewardTypeTavrin::Coin) {
            coins.push_back(i);
        } else if (slot.RewardData && slot.RewardData->Type != InventoryType::Hat) {
            // A slot that is neither coins nor backed by RewardData lands in neither list, as does
            // a hat, and so cannot be drawn.
            cosmetics.push_back(i);
        }
    }
    // Each kind stands in for the other when it is missing: without cosmetics even r1 = 900 goes
    // on to the coins, and without coins r1 = 100 takes a cosmetic. Only a table with neither
    // gives -1.
    if (r1 < kCoinChance || cosmetics.empty()) {
        if (coins.empty()) return cosmetics.empty() ? -1 : cosmetics[static_cast<size_t>(pick) % cosmetics.size()];
        int sum = 0;
        // The weights are laid end to end: with 500, 300 and 200, r2 = 650 misses [0, 500) and
        // falls in [500, 800), the second coin slot. Where they add up to less than 1000, the
        // draws beyond the sum go to the first coin slot.
        for (int slot : coins) {
            const int weight = table.ListReward[slot].Percent;
            if (sum <= r2 && r2 < sum + weight) return slot;
            sum += weight;
        }
        return coins.front();
    }
    // With three cosmetics, pick = 7 gives 7 % 3 = 1, the second of them.
    return cosmetics[static_cast<size_t>(pick < 0 ? 0 : pick) % cosmetics.size()];
}

void LuckySpinGUITavrin::SpinSingle()
{
    if (!rewardsData || rewardsData->ListReward.empty()) return;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlaySFX(kSpinSound);
    // Any way out of the spin has to clear this again, as the failed draw below and PayReward do;
    // otherwise Busy() would refuse every tap and the back button.
    isSpinning = true;
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (data) data->SetSpinCount(data->SpinCount() + 1);
    ShowProgress();
    const int r1 = engine::Random::Range(0, 1000);
    const int r2 = engine::Random::Range(0, 1000);
    const int pick = engine::Random::Range(0, 1000);
    const int slot = DrawSlot(*rewardsData, r1, r2, pick);
    if (slot < 0) {
        isSpinning = false;
        return;
    }
    if (AudioManager* audio = AudioManager::Ins(); audio && spinSound) audio->PlaySFX(spinSound);
    engine::Ref<LuckySpinGUITavrin> self(this);
    // Called by the animation when it finishes, or at once when there is no spinner. It carries
    // the slot already drawn, and the Ref keeps it from touching a screen destroyed while the
    // wheel was turning.
    auto pay = [self, slot] {
        if (LuckySpinGUITavrin* spin = self.Get()) spin->PayReward(slot);
    };
    if (LuckySpinAnimTavrin* anim = spinner.Get()) {
        anim->PlaySpinAnim(slot, pay);
    } else {
        pay();
    }
}

// The slot must be a valid index into ListReward; SpinSingle has already turned -1 away. A skin is
// given only while it is still locked: one the player owns pays the slot's value in coins instead.
void LuckySpinGUITavrin::PayReward(int slot)
{
    const SpinRewardItemDataTavrin& reward = rewardsData->ListReward[static_cast<size_t>(slot)];
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    GUIController* screens = GUIController::Ins();
    const bool cosmetic =
        reward.Type == RewardTypeTavrin::Skin && reward.RewardData && !reward.RewardData->IsUnlocked();
    if (cosmetic) {
        if (screens)
            screens->ShowGUI(GUINamesTavrin::SpinReward,
                             DorskExtension::GUI::GUIParams{RewardTypeTavrin::Skin, reward.RewardData, false});
        if (data) data->UnLockSkin(reward.RewardData);
    } else {
        if (screens)
            screens->ShowGUI(GUINamesTavrin::SpinReward,
                             DorskExtension::GUI::GUIParams{RewardTypeTavrin::Coin, reward.value, false});
        if (data) data->SetCoin(data->Coin() + reward.value);
    }
    isSpinning = false;
}

void LuckySpinGUITavrin::OnClickBack()
{
    if (Busy() || leaving_) return;
    // Set before the advertisement, so that another press in the meantime cannot start a second
    // leave.
    leaving_ = true;
    engine::Ref<LuckySpinGUITavrin> self(this);
    auto leave = [self] {
        LuckySpinGUITavrin* spin = self.Get();
        if (!spin) return;
        spin->Close(nullptr);
        if (GUIController* screens = GUIController::Ins()) {
            // The shop stays open underneath; it shows what the spin may have changed.
            BaseGUI* previous = screens->GetGUI(spin->prevGUI);
            // The cast gives null for a missing screen or one of another type, so whatever is not
            // an open shop goes through ShowGUI.
            if (auto* shop = dynamic_cast<ShopGUITavrin*>(previous); shop && shop->isOpenning) {
                shop->Refresh();
            } else {
                screens->ShowGUI(spin->prevGUI);
            }
        }
    };
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (data && data->CanShowFull()) {
        GameEventsTavrin::AfterInterstitial("close_spin", leave);
    } else {
        leave();
    }
}
