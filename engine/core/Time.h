#pragma once

#include <cstdint>

namespace engine {

// The world's clocks, sampled once at the start of each frame. Absolute times are in seconds as
// double; deltas as float. While a fixed step runs, time() and deltaTime() report the fixed clock.
class Time {
public:
    // Game (scaled) time since start-up; stands still while the time scale is 0.
    static double time();
    static float deltaTime();
    static double unscaledTime();
    static float unscaledDeltaTime();
    // Real time since start-up, unaffected by the time scale.
    static double realtimeSinceStartup();
    // Game time at the end of the latest fixed step: level with time() to within one fixed step after
    // every frame. A frame owing more steps than maximumFixedStepsPerFrame runs only the latest ones
    // and the clock skips the rest, so a slow frame never leaves it behind for good.
    static double fixedTime();
    static float fixedDeltaTime();
    static float timeScale();
    // Negative values are stored as 0.
    static void SetTimeScale(float scale);
    static int64_t frameCount();
    // Frames per second the play loop aims for; -1 means as fast as the display allows.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool inFixedTimeStep();
};

struct TimeState {
    double time = 0.0;
    float deltaTime = 0.f;
    double unscaledTime = 0.0;
    float unscaledDeltaTime = 0.f;
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.f;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedTimeStep = false;
    // Longest frame the game clock accepts, so a stall (a breakpoint, a suspended laptop) does not
    // turn into one huge step.
    float maximumDeltaTime = 1.f / 3.f;
    int maximumFixedStepsPerFrame = 5;
};

}  // namespace engine
