#pragma once

#include <chrono>

namespace engine {

// The source of real time for the world: the machine's monotonic clock in play, a stepped one in
// tests and autoplay (so real-time waits advance with the steps).
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary origin; never goes backwards.
    virtual double Now() const = 0;
};

class SystemClock final : public Clock {
public:
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

class SteppedClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds > 0.0 ? seconds : 0.0; }

private:
    double now_ = 0.0;
};

}  // namespace engine
