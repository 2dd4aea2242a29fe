#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {
class Transform;
}

// Turns the wheel so that the won slot stops under the pointer: round full turns and an overshoot of
// additionAngle, then a bounce back by that overshoot. Slot i sits at 360 / itemCount * i - 24 degrees
// on the wheel, so after any spin the won slot stands at delta - 24 degrees, where the pointer is.
// Both moves run on real time.
class LuckySpinAnimTavrin : public engine::Behaviour {
public:
    void PlaySpinAnim(int rewardIndex, std::function<void()> finish);
    // The angle the wheel has been turned by, in degrees, counting every whole turn.
    float turnedAngle() const { return turned_; }

    engine::Ref<engine::Transform> Spinner;
    float delta = 5.9f;
    float spinTime = 3.f;
    float spinTime2 = 2.f;
    float round = 12.f;
    float additionAngle = 14.f;
    int itemCount = 6;
    engine::Ease ease = engine::Ease::OutCirc;
    int timeSpin = 0;
    float currentAngle = 0.f;
    float totalAngle = 360.f;

private:
    float turned_ = 0.f;
};
