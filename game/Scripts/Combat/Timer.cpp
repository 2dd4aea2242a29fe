/*
 * Counts currentSecond down in a coroutine, one real second per step, and writes each value into
 * the text. AddSecond and the pause flag reach the running routine only through members that it
 * rereads as it goes. The host reference remembers where the routine runs so that it can be
 * stopped there, and serial tells the current count from a dropped one.
 */
#include "game/Scripts/Combat/Timer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/Common/DorskExtensionsManager.h"

namespace {

std::string TwoDigits(int value)
{
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

void Timer::CountDown(int second, std::function<void()> finish)
{
    if (!countDownText) countDownText = GetComponent<engine::ui::Text>();
    currentSecond = second;
    // Two live routines would both lower currentSecond, so the old one is stopped before another
    // starts.
    CancelCountDown();
    DorskExtensionsManager* manager = DorskExtensionsManager::Instance();
    host = manager;
    // Set before the routine starts, because a count of 0 finishes inside StartCoroutine and
    // clears the flag there.
    counting = true;
    ieCountDown = manager->StartCoroutine(Count(std::move(finish), ++serial));
}

void Timer::AddSecond(int second)
{
    currentSecond += second;
}

void Timer::StopCountDown(bool completely)
{
    // A complete stop is addressed to this component, which hosts no routine: the count goes on.
    if (!completely) isStop = true;
}

void Timer::CancelCountDown()
{
    // The host may already be gone, in which case there is no routine left to stop.
    if (DorskExtensionsManager* manager = host.Get()) manager->StopCoroutine(ieCountDown);
    ieCountDown = {};
    counting = false;
}

bool Timer::IsCounting() const
{
    return counting;
}

void Timer::OnDestroy()
{
    // The routine reaches into this component: it must not outlive it.
    CancelCountDown();
}

engine::Routine Timer::Count(std::function<void()> finish, unsigned mine)
{
    while (currentSecond > 0) {
        Show();
        --currentSecond;
        co_await engine::WaitForSecondsRealtime(1.0);
        auto resumed = [this] { return !isStop; };
        // The second has already been taken off here: a count paused while showing 3 holds 2, and
        // shows it as soon as it resumes.
        if (isStop) co_await engine::WaitUntil(resumed);
    }
    if (mine == serial) counting = false;
    // Called last, so finish may start a new CountDown without having its counting flag cleared
    // afterwards.
    if (finish) finish();
}

void Timer::Show()
{
    if (!countDownText) return;
    countDownText->SetText(type == TimerType::second ? std::to_string(currentSecond)
                                                     : GetCountDownFormat(currentSecond, type));
}

std::string Timer::GetCountDownFormat(int second, TimerType type)
{
    switch (type) {
        case TimerType::minute: return GetMinuteFormat(second);
        case TimerType::hour: return GetHourFormat(second);
        case TimerType::second: break;
    }
    return std::to_string(std::max(second, 0));
}

std::string Timer::GetHourFormat(int second)
{
    second = std::max(second, 0);
    // For 3725 this gives 1 hour, 125 / 60 = 2 minutes and 5 seconds, written "01:02:05".
    const int hours = second / 3600, minutes = second % 3600 / 60, seconds = second % 60;
    return (second <= 35999 ? "0" : "") + std::to_string(hours) + ":" + TwoDigits(minutes) + ":" +
           TwoDigits(seconds);
}

std::string Timer::GetMinuteFormat(int second)
{
    second = std::max(second, 0);
    return (second < 600 ? "0" : "") + std::to_string(second / 60) + ":" + TwoDigits(second % 60);
}

std::string Timer::GetSecondFormat(int second)
{
    return TwoDigits(std::max(second, 0));
}
