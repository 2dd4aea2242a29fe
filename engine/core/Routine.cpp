/*
 * Links nested coroutines into one chain that shares a RoutineState. Awaiting a routine makes it
 * the state's leaf, and finishing hands the leaf back to the awaiting one. Each wait is stored in
 * that shared state when the leaf suspends, and an exception marks the whole chain failed.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept
{
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Routine::~Routine()
{
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> outer) noexcept
{
    RoutineState* state = outer.promise().state;
    handle_.promise().state = state;
    handle_.promise().outer = outer;
    if (state) state->leaf = handle_;
    // Returning the handle resumes the inner routine at once, without growing the call stack.
    return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle self) noexcept
{
    promise_type& promise = self.promise();
    // After a failure the outer routine is not resumed and stays suspended at its co_await;
    // control returns to whoever resumed the chain, as it does when the root finishes.
    if (promise.outer && promise.state && !promise.state->failed) {
        promise.state->leaf = promise.outer;
        return promise.outer;
    }
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception()
{
    // Set before final suspension, where FinalAwaiter reads it to decide whether the outer routine
    // goes on.
    if (state) state->failed = true;
    try {
        throw;
    } catch (const std::exception& error) {
        Log::Error(std::string("Exception in a routine; it ends: ") + error.what());
    } catch (...) {
        Log::Error("Exception in a routine; it ends");
    }
}

namespace detail {

void SetWait(std::coroutine_handle<Routine::promise_type> handle, RoutineWait wait)
{
    RoutineState* state = handle.promise().state;
    if (!state) return;
    const TimeState& time = World::Get().time();
    wait.setOnFrame = time.frameCount;
    // The wait arrives as a duration and becomes a deadline here, counted from the suspension: 0.5
    // seconds awaited at game time 12.0 gives 12.5.
    if (wait.kind == WaitKind::GameSeconds) wait.until += time.time;
    if (wait.kind == WaitKind::RealSeconds) wait.until += time.realtimeSinceStartup;
    state->wait = std::move(wait);
}

}  // namespace detail

namespace {
RoutineAwaiter Wait(WaitKind kind, double seconds = 0.0, std::function<bool()> condition = nullptr)
{
    return {RoutineWait{kind, seconds, 0, std::move(condition)}};
}
}  // namespace

RoutineAwaiter NextFrame()
{
    return Wait(WaitKind::NextFrame);
}
RoutineAwaiter EndOfFrame()
{
    return Wait(WaitKind::EndOfFrame);
}
RoutineAwaiter WaitForSeconds(double seconds)
{
    return Wait(WaitKind::GameSeconds, seconds);
}
RoutineAwaiter WaitForSecondsRealtime(double seconds)
{
    return Wait(WaitKind::RealSeconds, seconds);
}

RoutineAwaiter WaitUntilCondition(std::function<bool()> condition)
{
    return Wait(WaitKind::Condition, 0.0, std::move(condition));
}

RoutineAwaiter WaitWhileCondition(std::function<bool()> condition)
{
    // Negated so that both forms share WaitKind::Condition.
    return WaitUntilCondition([condition = std::move(condition)] { return !condition(); });
}

}  // namespace engine
