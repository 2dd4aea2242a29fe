#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace DorskExtension::UI::Animation {

// A breathing pulse: uniform scale to `scale` in `time`, back to originalScale in `time2`, in-out
// sine, for ever, on unscaled time. Plays by itself the first time the object is enabled (autoPlay).
class ScaleAnim : public engine::Behaviour {
public:
    void OnEnable() override;

    // Restarts the pulse from originalScale.
    void PlayAnim();
    // Kills the pulse and puts the scale back to originalScale.
    void StopAnim();

    bool autoPlay = true;
    float originalScale = 1.f;
    float scale = 0.9f;
    float time = 0.7f;   // seconds
    float time2 = 0.4f;  // seconds
    engine::Sequence scaleTween;
    bool isPlay = false;  // the first enable has been handled
};

}  // namespace DorskExtension::UI::Animation
