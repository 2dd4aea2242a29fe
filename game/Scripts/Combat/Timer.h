#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/Scripts/Combat/TimerType.h"

namespace engine::ui {
class Text;
}
class DorskExtensionsManager;

// A countdown in whole seconds of real time, written into a text. Its routine runs on the shared
// routine host, so the count goes on while the text (or the whole screen) is hidden.
//
// CountDown(3, f) shows 3, 2 and 1 one second apart and calls f one second after showing 1; the text
// never shows 0. A pause (StopCountDown(false)) takes effect after the current one-second wait.
class Timer : public engine::Behaviour {
public:
    void SetType(TimerType value) { type = value; }
    // Restarts from `second`: a running count of this timer is dropped with its finish. The first
    // step runs before this returns, so CountDown(0, f) calls f at once. finish may be empty.
    void CountDown(int second, std::function<void()> finish);
    // Adds to the seconds left; a running count goes on from the new value.
    void AddSecond(int second);
    // completely false: pauses. completely true: nothing stops, the count goes on on its host and
    // still calls its finish at zero (a revived hider continues the match's count this way).
    void StopCountDown(bool completely);
    void ContinueCountDown() { isStop = false; }
    // Ends the running count now without calling its finish (leaving a match for home).
    void CancelCountDown();

    int CurrentSecond() const { return currentSecond; }
    bool IsCounting() const;
    bool IsStopped() const { return isStop; }

    // minute: GetMinuteFormat; hour: GetHourFormat; second: the plain number. Negative seconds read as 0.
    static std::string GetCountDownFormat(int second, TimerType type);
    // "hh:mm:ss"; the hours take two digits up to 35999 s and grow beyond.
    static std::string GetHourFormat(int second);
    // "mm:ss" with the minutes not capped at 59 ("60:00" for an hour).
    static std::string GetMinuteFormat(int second);
    // Two digits at least ("05").
    static std::string GetSecondFormat(int second);

    void OnDestroy() override;

    TimerType type = TimerType::minute;
    // Where the count is written; taken from this object when unset at the start of a count.
    engine::ui::Text* countDownText = nullptr;

private:
    engine::Routine Count(std::function<void()> finish, unsigned serial);
    void Show();

    engine::Coroutine ieCountDown;
    engine::Ref<DorskExtensionsManager> host;
    bool isStop = false;
    // Which count is the current one; a dropped count that still winds down leaves the state alone.
    unsigned serial = 0;
    bool counting = false;
    int currentSecond = 0;
};
