/*
 * Runs the button's use cycle: a press is checked, reported and, if an ad controller exists, sent
 * through a rewarded advertisement before PerformUse acts on it. PerformUse then starts two
 * separate timers, the cooldown held in reloadTween and the end-of-use call, which is found again
 * only by its string id. The isReloading flag gates presses: Reload raises it, and the end of the
 * cooldown or StopReload lowers it. The builder calls only store values, which are read at the
 * time of use.
 */
#include "game/Scripts/Combat/SkillCallerTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/tween/DOVirtual.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/GameEventsTavrin.h"
#include "game/Scripts/Services/MaxMediationController.h"

void SkillCallerTavrin::Awake()
{
    mainButton = GetComponent<engine::ui::Button>();
    if (mainButton) mainButton->onClick.Add(this, &SkillCallerTavrin::Use);
    if (reloadGroup) reloadGroup->SetActive(false);
}

void SkillCallerTavrin::OnDestroy()
{
    if (mainButton) mainButton->onClick.RemoveAll(this);
    // The completion of this tween captures a bare this, so it must not outlive the component.
    reloadTween.Kill();
    CancelUseEnds();
}

SkillCallerTavrin& SkillCallerTavrin::SetUp(int timeUse, int cdTime, std::string eventName)
{
    timeUse_ = timeUse;
    cdTime_ = cdTime;
    eventName_ = std::move(eventName);
    return *this;
}

SkillCallerTavrin& SkillCallerTavrin::OnUse(Callback callback)
{
    OnUseCallBack = std::move(callback);
    return *this;
}

SkillCallerTavrin& SkillCallerTavrin::OnEnd(Callback callback)
{
    OnEndCallBack = std::move(callback);
    return *this;
}

SkillCallerTavrin& SkillCallerTavrin::OnCooledDown(Callback callback)
{
    OnCooledDownCallBack = std::move(callback);
    return *this;
}

SkillCallerTavrin& SkillCallerTavrin::CanUse(std::function<bool()> predicate)
{
    canUsePredicate = std::move(predicate);
    return *this;
}

void SkillCallerTavrin::Use()
{
    if (isReloading) return;
    // A missing predicate counts as a refusal, so the button stays dead until CanUse has been
    // called.
    if (!canUsePredicate || !canUsePredicate()) return;
    const int level = DataManagerTavrin::Ins() ? DataManagerTavrin::Ins()->CurrentLevel() : 0;
    GameEventsTavrin::Send("kelvorn_level_" + std::to_string(level) + "_use_" + eventName_);
    if (MaxMediationController* ads = MaxMediationController::Ins()) {
        // The advertisement may end after this component is destroyed, so the callback holds a Ref
        // and tests it instead of capturing this.
        engine::Ref<SkillCallerTavrin> self(this);
        ads->ShowRewardedAd("use_skill", [self](bool success) {
            if (success && self) self->PerformUse();
        });
        return;
    }
    PerformUse();
}

void SkillCallerTavrin::PerformUse()
{
    if (OnUseCallBack) OnUseCallBack();
    Reload(cdTime_, OnCooledDownCallBack);
    // The callback is copied, so a later OnEnd affects only later uses. Several calls can be
    // pending under one id: with timeUse 10 and cdTime 4, a use at 4 s adds a second before the
    // first fires at 10 s.
    Callback end = OnEndCallBack;
    engine::DOVirtual::DelayedCall(static_cast<float>(timeUse_), [end] {
        if (end) end();
    }).SetId(UseEndId());
}

void SkillCallerTavrin::Reload(int time, Callback finish)
{
    if (reloadGroup) reloadGroup->SetActive(true);
    if (timer) timer->CountDown(time, {});
    if (reloadProgress) reloadProgress->SetFillAmount(1.f);
    // An earlier cooldown must be dropped first, or its completion would unlock the button in the
    // middle of the new one.
    reloadTween.Kill();
    isReloading = true;
    auto done = [this, finish = std::move(finish)] {
        if (reloadGroup) reloadGroup->SetActive(false);
        // This runs while isReloading is still true, so a Use made from inside finish is refused.
        if (finish) finish();
        isReloading = false;
    };
    if (reloadProgress) {
        reloadTween = engine::ui::DOFillAmount(*reloadProgress, 0.f, static_cast<float>(time))
                          .SetEase(engine::Ease::Linear)
                          .OnComplete(done);
    } else {
        // Without a fill image a plain delay of the same length ends the cooldown. The false keeps
        // it on game time, as the fill is.
        reloadTween = engine::DOVirtual::DelayedCall(static_cast<float>(time), done, false).SetTarget(*this);
    }
}

void SkillCallerTavrin::StopReload()
{
    reloadTween.Kill();
    reloadTween = {};
    if (reloadGroup) reloadGroup->SetActive(false);
    isReloading = false;
}

void SkillCallerTavrin::CancelUseEnds()
{
    engine::Tween::Kill(UseEndId());
}

// The instance id keeps the callers apart, so cancelling one button's pending calls leaves those
// of the others.
std::string SkillCallerTavrin::UseEndId() const
{
    return "SkillUseEnd" + std::to_string(GetInstanceID());
}
