#pragma once

#include <chrono>

#include "engine/core/Clock.h"

namespace app {

// The machine's monotonic clock with the time spent paused taken out: while the application is in the
// background no frame runs, and the first frame after it must not see the whole absence as one step.
class PausableClock final : public engine::Clock {
public:
    double Now() const override;
    void SetPaused(bool paused);

private:
    using Steady = std::chrono::steady_clock;
    static double Seconds(Steady::time_point at);

    bool paused_ = false;
    Steady::time_point pausedAt_{};
    double pausedTotal_ = 0.0;
};

}  // namespace app
