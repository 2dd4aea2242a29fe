#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Tween.h"

// A background that scrolls down by its own height and jumps back, for ever (unscaled time).
// Needs a RectTransform; starts when first enabled.
class BGLoop : public engine::Behaviour {
public:
    void Start() override;

    // Seconds per scroll of one height; a scene value.
    float timeMove = 10.f;

    const engine::Tween& tween() const { return loopTween; }

private:
    engine::Tween loopTween;
};
