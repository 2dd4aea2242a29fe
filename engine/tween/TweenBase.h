#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

#include "engine/tween/Ease.h"

namespace engine {

class Object;

// What a tween or sequence is found by in Kill(id): nothing, a number (often a component's instance
// id) or a string ("loadingTween").
using TweenId = std::variant<std::monostate, int64_t, std::string>;

// How a tween with several loops plays them.
enum class LoopType {
    Restart,      // every loop plays from the start values again
    Yoyo,         // odd loops play forwards, even loops backwards (an even count ends at the start)
    Incremental,  // every loop continues from where the previous one ended (float/vector tweens)
};

namespace detail {
// Names one record of one TweenManager; a default key names nothing.
struct TweenKey {
    uint32_t slot = 0;
    uint32_t generation = 0;
    uint32_t manager = 0;
    friend bool operator==(const TweenKey&, const TweenKey&) = default;
};
}  // namespace detail

// A handle to a tween or sequence owned by the world's TweenManager: an id with a generation, so it
// reads as inactive once the tween is killed or completed (and auto-killed), and never dangles.
// Copies name the same tween. Every call on an inactive handle is a harmless no-op.
//
// States: waiting (delay) -> playing <-> paused -> complete -> killed. A complete tween is killed at
// once unless SetAutoKill(false); a killed tween never comes back. A tween whose target object is
// destroyed is killed quietly (no completion) on its next update. A tween appended to a sequence is
// then played, paused and killed only through its sequence.
class TweenBase {
public:
    TweenBase() = default;

    // Alive: not killed (complete but kept alive by SetAutoKill(false) counts as active).
    bool IsActive() const;
    // Active, not paused and not complete; a tween waiting out its delay is playing.
    bool IsPlaying() const;
    bool IsComplete() const;
    // Whole loops finished so far.
    int CompletedLoops() const;
    // Seconds of one loop, or of every loop (-1 for endless loops); 0 for an inactive handle.
    float Duration(bool includeLoops = true) const;
    explicit operator bool() const { return IsActive(); }

    // Ends the tween. With complete, it first jumps to its end values (the end of the last loop; of
    // the current loop when looping for ever) and runs OnComplete once, unless it already completed.
    void Kill(bool complete = false) const;
    // Jumps to the end and runs OnComplete; then auto-kills (or stays complete with SetAutoKill(false)).
    void Complete() const;
    void Pause() const;
    void Play() const;
    // Plays again from the start (start values captured the first time are kept), delay included.
    void Restart() const;

    const detail::TweenKey& key() const { return key_; }
    friend bool operator==(const TweenBase& a, const TweenBase& b) { return a.key_ == b.key_; }

protected:
    explicit TweenBase(detail::TweenKey key) : key_(key) {}

    void SetDelayImpl(float seconds) const;
    void SetLoopsImpl(int loops, LoopType type) const;
    void SetIdImpl(TweenId id) const;
    void SetUpdateImpl(bool unscaled) const;
    void SetAutoKillImpl(bool autoKill) const;
    void SetTargetImpl(const Object& target) const;
    void OnCompleteImpl(std::function<void()> callback) const;
    void OnUpdateImpl(std::function<void()> callback) const;

    detail::TweenKey key_;
};

// The options shared by tweens and sequences, returning the handle for chaining. Options change the
// tween in the engine, not the handle, so a chain may be split across statements.
template <class Self>
class TweenSettings : public TweenBase {
public:
    // Seconds before the first loop starts (once, not per loop); start values are read after it.
    Self SetDelay(float seconds) const
    {
        SetDelayImpl(seconds);
        return self();
    }
    // loops >= 1, or -1 for ever (0 is read as 1). Default 1, Restart.
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const
    {
        SetLoopsImpl(loops, type);
        return self();
    }
    Self SetId(TweenId id) const
    {
        SetIdImpl(std::move(id));
        return self();
    }
    // Unscaled: advance on Time::unscaledDeltaTime(), so it moves while the time scale is 0.
    // Default false (game time). Inside a sequence the sequence's clock is used.
    Self SetUpdate(bool unscaled) const
    {
        SetUpdateImpl(unscaled);
        return self();
    }
    // Default true: killed as soon as it completes.
    Self SetAutoKill(bool autoKill) const
    {
        SetAutoKillImpl(autoKill);
        return self();
    }
    // The object this tween animates: KillTarget finds it, and its destruction stops the tween.
    Self SetTarget(const Object& target) const
    {
        SetTargetImpl(target);
        return self();
    }
    // Runs once when the last loop ends (or on Kill(true)/Complete()); not on a plain Kill.
    Self OnComplete(std::function<void()> callback) const
    {
        OnCompleteImpl(std::move(callback));
        return self();
    }
    // Runs after every update that changed the values.
    Self OnUpdate(std::function<void()> callback) const
    {
        OnUpdateImpl(std::move(callback));
        return self();
    }

protected:
    TweenSettings() = default;
    explicit TweenSettings(detail::TweenKey key) : TweenBase(key) {}

private:
    Self self() const { return static_cast<const Self&>(*this); }
};

}  // namespace engine
