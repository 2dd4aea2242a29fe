#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"

class DorskExtensionsManager;

namespace engine::ui {
class RectTransform;
}

namespace DorskExtension::UI {

// An icon that stretches, jumps up, shakes, drops and squashes, then rests timeDelay seconds, for
// ever. The routine runs on the shared DorskExtensionsManager host, so it keeps going while this
// object is inactive; every wait is real time and every tween unscaled, with this component's
// instance id. Remembers its local position when created and plays then if autoPlay.
class JumpAndShakeAnim : public engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;

    // Stops any running effect and starts it again from step 1.
    void PlayEffect();
    // Stops the routine, kills the tweens with this id, scale = normalScale, back at the remembered
    // position.
    void StopEffect();
    bool isPlaying() const { return static_cast<bool>(currentEffect) && host; }

    bool autoPlay = true;
    engine::Vector3 stretchScale{2.f, 0.5f, 1.f};
    engine::Vector3 stretchScale2{1.428571f, 0.7f, 1.f};
    engine::Vector2 step1Pivot{0.5f, 0.2f};
    engine::Vector2 step2Pivot{0.5f, 0.5f};
    float moveDistance = 15.f;  // local units
    float shakeAngle = 15.f;    // degrees about z
    engine::Vector3 normalScale{1.f, 1.f, 1.f};
    float timeStretch = 0.2f;  // seconds, and so on
    float timeStretch2 = 0.1f;
    float timeDelay = 2.f;
    float timeMove = 0.2f;
    float timeMove2 = 0.1f;
    float timeShake = 0.1f;
    engine::Ease moveUpEase = engine::Ease::OutQuad;
    engine::Ease moveDownEase = engine::Ease::InQuad;
    engine::ui::RectTransform* rect = nullptr;
    engine::Vector3 originalPos{0.f};
    engine::Sequence sequence;
    engine::Coroutine currentEffect;

private:
    engine::Routine Effect();
    void SetPivot(engine::Vector2 pivot);
    void StopRoutine();
    // Step 5: starts one rotation about z; returns its length, to wait for.
    float Rotate(float degrees, float duration);

    engine::Ref<DorskExtensionsManager> host;
};

}  // namespace DorskExtension::UI
