#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {
class RectTransform;
}

// A notification badge that hops: squashed to OriginalScale, it rises MoveDistance while growing to
// TargetScale, then sinks back while squashing again, TimeMove seconds each, for ever, on unscaled
// time. Remembers its local position when created and plays then if autoPlay.
class NotificationAnim : public engine::Behaviour {
public:
    void Awake() override;

    void PlayEffect();
    // Kills the hop, scale = TargetScale, back at the remembered position.
    void StopEffect();

    bool autoPlay = true;
    engine::Vector3 stretchScale{1.f};   // not used
    engine::Vector3 stretchScale2{1.f};  // not used
    engine::Vector3 normalScale{1.f};    // not used
    bool squashUp = false;               // not used
    engine::ui::RectTransform* rect = nullptr;
    float TimeMove = 0.5f;   // seconds
    float TimeDelay = 0.5f;  // not used
    float MoveDistance = 10.f;
    engine::Vector3 TargetScale{1.f, 1.f, 1.f};
    engine::Vector3 OriginalScale{2.f, 0.5f, 1.f};
    engine::Ease MoveEase = engine::Ease::OutBack;
    engine::Ease ScaleEase = engine::Ease::OutQuad;
    engine::Vector3 originalPos{0.f};
    engine::Sequence sequence;
};
