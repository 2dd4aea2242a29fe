#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace DorskExtension::UI::Animation {

// Turns the object for ever: targetRotate (degrees, world axes) added every `time` seconds, linear,
// on unscaled time. Starts when first enabled.
class RotateAnim : public engine::Behaviour {
public:
    void Start() override;

    engine::Vector3 targetRotate{0.f, 0.f, 360.f};
    float time = 5.f;

    const engine::Tween& tween() const { return rotation; }

private:
    engine::Tween rotation;
};

}  // namespace DorskExtension::UI::Animation
