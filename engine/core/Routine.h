#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
struct RoutineState;

// A resumable routine: a C++20 coroutine returning Routine, started with Behaviour::StartCoroutine
// and stepped by the world once per frame.
//
//   Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await WaitForSeconds(0.5f); }
//   }
//
// States: created (not yet run) -> running (inside a step) -> waiting (on one of the waits below)
// -> finished | stopped | failed. The world owns a started routine. It is stopped when its host's
// object is deactivated or destroyed, or by StopCoroutine on the host; a stop that lands while the
// routine itself is running takes effect at its next wait. An exception thrown inside ends only that
// routine and is logged as an error. A routine may co_await another Routine: the inner one runs at
// once, inside the outer one's step, and the outer one continues when it finishes. The chain is one
// routine: an exception in a nested one ends every routine that awaits it, up to the started one.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

    // Awaiting a Routine from inside another runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept;
    void await_resume() const noexcept {}

    Handle Release() { return std::exchange(handle_, nullptr); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

enum class WaitKind : uint8_t { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds, Condition };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    double until = 0.0;               // game or real time at which the wait ends
    int64_t setOnFrame = 0;           // frame-based waits resume on a later frame than this
    std::function<bool()> condition;  // WaitUntil
};

// Shared by a routine and every routine it awaits.
struct RoutineState {
    uint64_t id = 0;
    Behaviour* host = nullptr;
    std::coroutine_handle<> leaf;  // the innermost routine, which holds the wait
    Routine::Handle root;
    RoutineWait wait;
    bool running = false;
    bool stopped = false;
    bool failed = false;
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<> outer;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle self) noexcept;
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
};

// A handle to a started routine, for StopCoroutine. Empty when the start was refused.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }

private:
    uint64_t id_ = 0;
};

namespace detail {
// Sets the wait of the routine whose step is running.
void SetWait(std::coroutine_handle<Routine::promise_type> handle, RoutineWait wait);
}  // namespace detail

// Base of the waits: suspends the awaiting routine until the world's scheduler sees the wait over.
struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> handle)
    {
        detail::SetWait(handle, std::move(wait));
    }
    void await_resume() const noexcept {}
};

// Resumes on the next frame, after that frame's Update.
RoutineAwaiter NextFrame();
// Resumes at the end of the current frame (after LateUpdate and the engine systems).
RoutineAwaiter EndOfFrame();
// Resumes once the given seconds of game time (scaled) have passed; never while the time scale is 0.
// A wait of 0 or less still lasts one frame.
RoutineAwaiter WaitForSeconds(double seconds);
// Resumes once the given seconds of real time have passed, whatever the time scale.
RoutineAwaiter WaitForSecondsRealtime(double seconds);
// Checks the condition once per frame from the next frame on and resumes when it holds.
// The condition must be a named variable:
//     auto loaded = [request] { return request->isDone(); };
//     co_await WaitUntil(loaded);
// GCC 12 destroys a lambda temporary inside a co_await expression twice, which frees its captures
// twice; taking only lvalues turns that fault into a compile error.
RoutineAwaiter WaitUntilCondition(std::function<bool()> condition);
RoutineAwaiter WaitWhileCondition(std::function<bool()> condition);

template <class Condition>
requires std::predicate<Condition&> RoutineAwaiter WaitUntil(Condition& condition)
{
    return WaitUntilCondition(std::function<bool()>(condition));
}

template <class Condition>
requires std::predicate<Condition&> RoutineAwaiter WaitWhile(Condition& condition)
{
    return WaitWhileCondition(std::function<bool()>(condition));
}

template <class Condition>
requires(!std::is_lvalue_reference_v<Condition>) RoutineAwaiter WaitUntil(Condition&&)
{
    static_assert(sizeof(Condition) == 0, "name the condition in a variable first (see WaitUntil)");
    return {};
}

template <class Condition>
requires(!std::is_lvalue_reference_v<Condition>) RoutineAwaiter WaitWhile(Condition&&)
{
    static_assert(sizeof(Condition) == 0, "name the condition in a variable first (see WaitUntil)");
    return {};
}

}  // namespace engine
