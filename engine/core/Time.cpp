/*
 * Static access to the current world's TimeState, looked up on every call so that no clock is
 * stored here. During a fixed step, time and deltaTime report the fixed clock, so the same code
 * works in both kinds of update.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

namespace {
const TimeState& State()
{
    return World::Get().time();
}
}  // namespace

double Time::time()
{
    return State().inFixedTimeStep ? State().fixedTime : State().time;
}
float Time::deltaTime()
{
    return State().inFixedTimeStep ? State().fixedDeltaTime : State().deltaTime;
}
double Time::unscaledTime()
{
    return State().unscaledTime;
}
float Time::unscaledDeltaTime()
{
    return State().unscaledDeltaTime;
}
double Time::realtimeSinceStartup()
{
    return State().realtimeSinceStartup;
}
double Time::fixedTime()
{
    return State().fixedTime;
}
float Time::fixedDeltaTime()
{
    return State().fixedDeltaTime;
}
float Time::timeScale()
{
    return State().timeScale;
}
void Time::SetTimeScale(float scale)
{
    // Negative scales become 0, so -0.5 stops game time instead of reversing it; NaN fails the
    // comparison and also gives 0.
    World::Get().time().timeScale = scale > 0.f ? scale : 0.f;
}
int64_t Time::frameCount()
{
    return State().frameCount;
}
int Time::targetFrameRate()
{
    return State().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps)
{
    World::Get().time().targetFrameRate = fps;
}
bool Time::inFixedTimeStep()
{
    return State().inFixedTimeStep;
}

}  // namespace engine
