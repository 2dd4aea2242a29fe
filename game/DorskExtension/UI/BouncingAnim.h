#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

// Squash-and-stretch bounces that die away, then a hold: x and y scales swing in opposition,
// numberOfBounc times, each swing softScale times weaker and shorter than the one before. With Loop
// it repeats for ever on unscaled time; without, it plays once on game time. Plays by itself the
// first time the object is enabled (autoPlay).
class BouncingAnim : public engine::Behaviour {
public:
    void OnEnable() override;

    // Restarts the bounce from originalScale.
    void PlayAnim();
    // Kills both sequences and puts the scale back to originalScale.
    void StopAnim();
    // Every setting back to its default, and `played` cleared.
    void AutoSetUp();

    bool autoPlay = true;
    bool Loop = true;
    bool played = false;
    float originalScale = 1.f;
    float delayTimePerLoop = 2.f;  // seconds of hold at the end
    float softScale = 1.5f;        // each bounce is this many times weaker and shorter
    int numberOfBounc = 4;
    float startBouncPower = 0.5f;     // scale offset of the first bounce
    float firstBouncTime = 0.2f;      // seconds
    engine::Sequence bouncingTween;   // x scale
    engine::Sequence bouncingTweenY;  // y scale
};
