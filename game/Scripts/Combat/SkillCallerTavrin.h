#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
class Timer;

// Turns the button on its object into a timed skill. A press (when CanUse allows it) sends the
// analytics event "kelvorn_level_<level>_use_<eventName>", then costs a rewarded advertisement when
// the ad controller exists. A paid use calls OnUse, locks the button for cdTime seconds of game time
// behind a draining radial fill and a seconds counter (then OnCooledDown), and calls OnEnd timeUse
// seconds of real time after the use. The two clocks are independent: with timeUse > cdTime the
// button is ready again before the first use has ended.
//
// The pending end-of-use calls belong to the match that made them: CancelUseEnds drops them (a new
// match, or the end of one), StopReload leaves them.
class SkillCallerTavrin : public engine::Behaviour {
public:
    using Callback = std::function<void()>;

    // Takes the button, binds Use to it, hides the cooldown overlay.
    void Awake() override;
    void OnDestroy() override;

    // Builder calls; each returns the caller.
    SkillCallerTavrin& SetUp(int timeUse, int cdTime, std::string eventName);
    SkillCallerTavrin& OnUse(Callback callback);
    SkillCallerTavrin& OnEnd(Callback callback);
    SkillCallerTavrin& OnCooledDown(Callback callback);
    SkillCallerTavrin& CanUse(std::function<bool()> predicate);

    // The click handler. Nothing while reloading, nor without a predicate or when it says no.
    void Use();
    // Shows the cooldown for `time` seconds (the fill drains on game time) and calls finish at its end.
    // Also shows how long a picked-up weapon lasts.
    void Reload(int time, Callback finish);
    // Back to ready now: the fill's end (and its finish) never comes. The counter is left to the next
    // Reload; pending end-of-use calls stay.
    void StopReload();
    // Drops every end-of-use call still pending from earlier uses.
    void CancelUseEnds();

    bool IsReloading() const { return isReloading; }
    int cdTime() const { return cdTime_; }
    int timeUse() const { return timeUse_; }
    const std::string& eventName() const { return eventName_; }

    // Set on the template.
    engine::GameObject* reloadGroup = nullptr;
    engine::ui::Image* reloadProgress = nullptr;
    Timer* timer = nullptr;

private:
    void PerformUse();
    std::string UseEndId() const;

    engine::ui::Button* mainButton = nullptr;
    engine::Tween reloadTween;
    bool isReloading = false;
    Callback OnUseCallBack, OnEndCallBack, OnCooledDownCallBack;
    std::function<bool()> canUsePredicate;
    int cdTime_ = 0;
    int timeUse_ = 0;
    std::string eventName_;
};
