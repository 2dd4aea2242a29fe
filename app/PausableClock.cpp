/*
 * Reports steady-clock seconds minus the finished pauses; during a pause the time stays where it
 * began.
 */
#include "app/PausableClock.h"

namespace app {

double PausableClock::Seconds(Steady::time_point at)
{
    return std::chrono::duration<double>(at.time_since_epoch()).count();
}

double PausableClock::Now() const
{
    return Seconds(paused_ ? pausedAt_ : Steady::now()) - pausedTotal_;
}

void PausableClock::SetPaused(bool paused)
{
    // A repeated pause must not move pausedAt_, or time already spent paused would count as
    // played.
    if (paused == paused_) return;
    const Steady::time_point now = Steady::now();
    if (paused) {
        pausedAt_ = now;
    } else {
        pausedTotal_ += std::chrono::duration<double>(now - pausedAt_).count();
    }
    paused_ = paused;
}

}  // namespace app
