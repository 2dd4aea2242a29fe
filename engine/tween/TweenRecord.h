#pragma once

// The tween engine's internal record: one pooled entry per tween or sequence, owned by TweenManager.
// Only engine/tween sources include this header.

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenBase.h"

namespace engine {
class Transform;
}

namespace engine::detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

// A value read through a getter when the tween starts and written through a setter on every update.
template <class T>
struct ValueDriver {
    std::function<T()> get;
    std::function<void(T)> set;
    T endParam{};
    T start{};
    T end{};
    bool fromApplied = false;  // From() fixed start and end already
};

// A rotation added to the one at the start, about the object's own axes or the world's; any angle.
struct AxisAddDriver {
    Transform* transform = nullptr;  // valid while the record's target (this transform) lives
    bool worldAxes = false;
    Vector3 degrees{0.f};
    Quaternion start{1.f, 0.f, 0.f, 0.f};
};

// A straight move with numJumps parabolic hops of height power on top of it.
struct JumpDriver {
    Transform* transform = nullptr;
    bool local = false;
    Vector3 endParam{0.f};
    Vector3 start{0.f};
    Vector3 end{0.f};
    float power = 0.f;
    int jumps = 1;
};

// monostate: nothing to animate (an interval or a delayed call).
using Driver = std::variant<std::monostate, ValueDriver<float>, ValueDriver<Vector2>, ValueDriver<Vector3>,
                            ValueDriver<Vector4>, ValueDriver<Quaternion>, AxisAddDriver, JumpDriver>;

// Shared so a callback that replaces or kills its own tween never destroys the function it runs in.
using Callback = std::shared_ptr<const std::function<void()>>;

// One place on a sequence's timeline: a child tween or a callback.
struct SequenceStep {
    double at = 0.0;
    double span = 0.0;
    uint32_t child = kNoSlot;
    Callback callback;
};

enum class RecordKind : uint8_t { Tween, Sequence };

struct TweenRecord {
    // Playback state that a rewind or restart resets.
    void ResetPlayback()
    {
        position = -1.0;
        loopIndex = 0;
        completed = false;
        sequencePosition = -1.0;
    }

    // --- identity ---
    uint32_t slot = kNoSlot;
    uint32_t generation = 1;  // bumped when killed, so old handles stop matching
    bool alive = false;
    bool killed = false;  // waiting for the manager's sweep to return it to the pool
    RecordKind kind = RecordKind::Tween;
    uint32_t parent = kNoSlot;  // the sequence that owns it, if any

    // --- options ---
    Ease ease = kDefaultEase;
    double duration = 0.0;  // one loop, seconds
    double delay = 0.0;
    int loops = 1;  // -1: for ever
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    bool relative = false;
    bool paused = false;
    TweenId id;
    const Object* target = nullptr;
    std::shared_ptr<ObjectLifetime> targetLife;
    Callback onComplete;
    Callback onUpdate;
    Callback finish;  // a delayed call's own callback, run before OnComplete
    Driver driver;

    // --- playback ---
    double elapsed = 0.0;    // top level: seconds since it started updating, delay included
    double position = -1.0;  // local time of the last evaluation (after the delay); < 0: not reached
    int loopIndex = 0;
    bool captured = false;  // start values read
    bool completed = false;
    bool faulted = false;  // a getter or setter threw: stop applying

    // --- sequence ---
    std::vector<SequenceStep> steps;
    double sequenceDuration = 0.0;
    double lastStepAt = 0.0;         // where Join places the next tween
    double sequencePosition = -1.0;  // timeline position within the current loop; < 0 before the start
};

}  // namespace engine::detail
