#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/PausableClock.h"

// While paused the clock reads one value; on return it goes on from there, so the first frame after a
// pause does not take the whole absence as one step.
TEST(PausableClockTest, TimeInThePauseIsTakenOut)
{
    app::PausableClock clock;
    clock.SetPaused(true);
    const double pausedAt = clock.Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(clock.Now(), pausedAt);
    clock.SetPaused(true);  // pausing again changes nothing
    clock.SetPaused(false);
    const double resumed = clock.Now();
    EXPECT_GE(resumed, pausedAt);
    EXPECT_LT(resumed - pausedAt, 0.2);

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_GE(clock.Now() - resumed, 0.04) << "runs again";
}
