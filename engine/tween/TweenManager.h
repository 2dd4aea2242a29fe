#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenBase.h"

namespace engine {

class Object;

namespace detail {
struct TweenRecord;
}

// The world's tween engine: owns every tween and sequence in a pool of records and advances them
// once per frame on FramePhase::Tweens (after Update, before the routines resume), each by the
// frame's Time::deltaTime() or, when unscaled, Time::unscaledDeltaTime(), as read when the update
// begins. So a tween of duration d started anywhere in a frame has reached its end when a wait of d
// seconds started in that same frame ends.
//
// Callbacks (OnComplete, OnUpdate, sequence callbacks, delayed calls) run inside that update, on the
// main thread. They may create and kill tweens, change the time scale and deactivate or destroy
// objects: tweens made meanwhile start on the next frame, kills take effect at once (the record
// returns to the pool after the update). An exception from a callback is logged as an error and ends
// only that callback; one from a getter or setter also ends its tween (quietly, no OnComplete).
// A steady set of running tweens allocates nothing per frame.
//
// Game code uses the handles (Tween, Sequence) and the free functions; this class is for the engine.
class TweenManager final : public WorldSubsystem {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The current world's manager, created on first use.
    static TweenManager& Current();
    // The current world's manager if the key was made by it, else null.
    static TweenManager* Owner(const detail::TweenKey& key);

    // One frame of every top-level tween; called by the world's Tweens phase.
    void Update();

    // Top-level tweens and sequences (those inside a sequence go with it). Each returns the count.
    int Kill(const TweenId& id, bool complete);
    int KillTarget(const Object& target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(const TweenId& id) const;
    // Active top-level tweens and sequences.
    int activeCount() const;
    // Records in the pool, in use or free.
    size_t poolSize() const { return records_.size(); }
    // Grows the pool (and the update lists) to hold that many tweens without allocating.
    void Reserve(size_t tweens);

    // --- for the handles and the shortcut functions ---
    detail::TweenKey Create(const Object* target, float duration);
    detail::TweenKey CreateSequence();
    // The live record a key names (not killed), or null.
    detail::TweenRecord* Find(const detail::TweenKey& key);
    const detail::TweenRecord* Find(const detail::TweenKey& key) const;
    void Kill(const detail::TweenKey& key, bool complete);
    void Complete(const detail::TweenKey& key);
    void Restart(const detail::TweenKey& key);
    void ApplyFrom(const detail::TweenKey& key, bool relative);
    enum class Placement { Append, Join, Insert };
    void AddToSequence(const detail::TweenKey& sequence, Placement placement, float atSeconds,
                       const detail::TweenKey& child);
    void AddInterval(const detail::TweenKey& sequence, float seconds);
    void AddCallback(const detail::TweenKey& sequence, bool append, float atSeconds,
                     std::function<void()> callback);

private:
    uint32_t Allocate();
    void Advance(detail::TweenRecord& record, float dt);
    void Goto(detail::TweenRecord& record, double time, bool silent);
    void GotoTween(detail::TweenRecord& record, double time, bool silent);
    void GotoSequence(detail::TweenRecord& record, double time, bool silent);
    void AfterMove(detail::TweenRecord& record, bool done, bool silent);
    void MoveSequence(detail::TweenRecord& sequence, int targetLoop, double loopTime, bool silent);
    void EvaluateSteps(detail::TweenRecord& sequence, double from, double to, bool silent);
    void GotoEnd(detail::TweenRecord& record);
    void Rewind(detail::TweenRecord& record);
    void Capture(detail::TweenRecord& record);
    void Apply(detail::TweenRecord& record, int loop, double fraction);
    void Finish(detail::TweenRecord& record);
    void CompleteRecord(detail::TweenRecord& record);
    void KillRecord(detail::TweenRecord& record);
    bool IsTopLevelMatch(const detail::TweenRecord& record) const;
    // Kills (completing first when asked) every live top-level record the predicate accepts.
    template <class Match>
    int KillWhere(Match match, bool complete);
    void Sweep();

    World& world_;
    uint32_t serial_;
    int systemId_ = 0;
    bool updating_ = false;
    std::vector<std::unique_ptr<detail::TweenRecord>> records_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_;   // top-level slots, in creation order
    std::vector<uint32_t> pending_;  // made during an update; join active_ after it
    std::vector<uint32_t> killed_;   // return to the pool at the next sweep
};

}  // namespace engine
