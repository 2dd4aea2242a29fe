#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
class LuckySpinAnimTavrin;
class SpinItemTavrin;
class SpinRewardDataTavrin;

// The lucky spin ("LuckySpinGUI"), opened with [name of the screen to return to]. One free spin every
// two hours (a notification says when the next is ready), as many as wanted for a rewarded
// advertisement. A spin pays coins (80 %, weighted by the coin slots' Percent) or a cosmetic (20 %,
// uniform over the cosmetic slots that are not hats), and counts towards the milestone rewards.
// The countdown follows the stored time of the last free spin: it is read again whenever the screen
// opens and when the application comes back from the background.
class LuckySpinGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    static constexpr int kSpinSound = 35;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnBack() override;

    void OnClickWatchSpinButton();
    void OnClickSpineFree();
    void SpinSingle();
    // Shows the free-spin button now (second <= 0) or the countdown of second seconds, and schedules
    // the notification for its end.
    void StartTimerFreeSpin(int second);
    bool IsSpinning() const { return isSpinning; }
    // Seconds left on the countdown as shown (0 when the free spin is there).
    int SecondsLeft() const;

    // The slot a spin pays: r1 in [0, 1000) picks coins (< 800) or a cosmetic; r2 in [0, 1000) walks the
    // coin slots' weights (the first coin slot when none matches); pick chooses among the cosmetic slots
    // that are not hats (taken modulo their number). -1 for a table without the slot kind drawn.
    static int DrawSlot(const SpinRewardDataTavrin& table, int r1, int r2, int pick);

    std::shared_ptr<SpinRewardDataTavrin> rewardsData;
    engine::PrefabRef spinItemPrefab;
    engine::Ref<engine::Transform> spinItemParent;
    engine::Ref<LuckySpinAnimTavrin> spinner;
    engine::Ref<engine::ui::Button> freeSpinButton;
    engine::Ref<engine::ui::Button> watchToSpinButton;
    engine::Ref<engine::GameObject> timerGroup;
    engine::Ref<engine::GameObject> maxDailySpin;
    // The countdown, "hh:mm:ss".
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Slider> progressSlider;
    engine::Ref<engine::ui::Text> progressText;
    engine::Ref<engine::ui::Button> backButton;
    engine::AudioClipRef spinSound;
    std::vector<engine::Ref<SpinItemTavrin>> spinItems;
    bool isSpinning = false;
    std::string prevGUI;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    void BuildWheel();
    void ShowProgress();
    void CheckFreeSpin();
    void StartCountdown(int second);
    void OnCountdownEnd();
    void PayReward(int slot);
    void OnClickBack();
    bool Busy() const { return isSpinning || isAnimating || !isOpenning; }

    // Real time at which the countdown ends; negative when none runs.
    double freeSpinAt_ = -1.0;
    int shownSeconds_ = -1;
    bool leaving_ = false;
};
