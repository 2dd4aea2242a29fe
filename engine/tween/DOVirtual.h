#pragma once

#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

// Tweens of no object: a plain value and a delayed call.
namespace DOVirtual {

// Tweens a float from from to to over duration seconds, calling onUpdate with the value on every
// update (the last call has exactly to). Game time by default; ease and options as any tween.
Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
// Calls callback once after delay seconds, on real time by default (ignoreTimeScale: unaffected by
// slow motion and pause). Killing it without completing cancels the call; Kill(true) calls it now.
Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

}  // namespace DOVirtual

}  // namespace engine
