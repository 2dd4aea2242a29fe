#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {
class RectTransform;
}

namespace DorskExtension::UI::Animation {

// A needle swinging between +89 and -89 degrees about z (in-out sine, timeDo seconds each way, for
// ever, unscaled). Restarts from +89 on every enable; GetMultiplyByAngle reads where it points.
class ClockWiseAnimation : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;

    void StartClock();
    void StopClock();
    // The multiplier under the needle, from the z component q of its local rotation quaternion
    // (q = sin(angle / 2)): 5 for q <= -0.6, 4 below -0.21111111, 2 below -0.2, 3 below 0.44444445,
    // else 2.
    int GetMultiplyByAngle() const;

    float timeDo = 0.5f;  // seconds per swing
    engine::ui::RectTransform* rect = nullptr;
    engine::Sequence currentSeq;
};

}  // namespace DorskExtension::UI::Animation
