#pragma once

#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenBase.h"

namespace engine {

// A handle to a timeline of tweens, intervals and callbacks, made by DOTween::Sequence().
//
//   Sequence seq = DOTween::Sequence();
//   seq.Append(DOMove(arrow, endPos, 1.f)).Insert(1.f, DOMove(arrow, startPos, 1.f)).SetLoops(-1);
//
// Building: add steps before the sequence starts (the frame's tween update after it was made);
// later additions are refused with an error. A tween added here must be new (not started, not in
// another sequence); from then on it is driven only by this sequence and its own delay moves its
// place on the timeline. Endless loops inside a sequence are played once.
// Playing: the sequence time runs linearly (no ease). Each tween reads its start values when the
// timeline first reaches it. A Restart loop rewinds every started tween to its start values (last
// added first) and plays the timeline again from 0; a Yoyo loop plays it backwards; Incremental
// plays like Restart. Callbacks and tween completions fire when the timeline passes them forwards.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(detail::TweenKey key) : TweenSettings(key) {}

    // At the end of the timeline.
    Sequence Append(const TweenBase& tween) const;
    // At the same time as the step added last (the start, when there is none).
    Sequence Join(const TweenBase& tween) const;
    // At atSeconds from the start, leaving the end of the timeline where it is if it ends earlier.
    Sequence Insert(float atSeconds, const TweenBase& tween) const;
    // Adds seconds of nothing at the end.
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atSeconds, std::function<void()> callback) const;

    // The same sequence as a plain handle (to keep in a TweenHandle or nest in another sequence).
    Tween AsTween() const { return Tween(key_); }
    operator Tween() const { return AsTween(); }
};

}  // namespace engine
