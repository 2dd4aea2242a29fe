#pragma once

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenBase.h"

namespace engine {

class Object;

// Entry points of the tween engine that act on the current world's TweenManager.
namespace DOTween {

// A new, empty sequence on game time.
engine::Sequence Sequence();
// Kills the top-level tweens and sequences with that id; returns how many (see Tween::Kill).
int Kill(const TweenId& id, bool complete = false);
// Kills the top-level tweens and sequences whose target is that object; returns how many.
int KillTarget(const Object& target, bool complete = false);
int KillAll(bool complete = false);
// Whether an active top-level tween or sequence has that id.
bool IsTweening(const TweenId& id);
// Active top-level tweens and sequences.
int TotalActiveTweens();

}  // namespace DOTween

}  // namespace engine
