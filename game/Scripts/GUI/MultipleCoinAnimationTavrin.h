#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

namespace engine::ui {
class RectTransform;
}

// The win screen's sweeping arrow over the multiplier zones. By the arrow's x in its bar (anchored at
// the bar's centre): [-118, -38) 5, [-38, 38) 6, [38, 118) 4, anything else 2 (the zones are not
// symmetric on purpose). The arrow and its two ends are siblings in the bar.
class MultipleCoinAnimationTavrin : public engine::Behaviour {
public:
    void OnDestroy() override;

    // The arrow from startPos to endPos and back, timeMove each way with an in-out-sine ease, for ever.
    void StartAnimation();
    void StopAnimation();
    float GetMultiply() const;
    static float MultiplierAt(float localX);

    engine::ui::RectTransform* arrow = nullptr;
    engine::ui::RectTransform* startPos = nullptr;
    engine::ui::RectTransform* endPos = nullptr;
    float timeMove = 0.8f;

private:
    engine::Sequence moveSequence;
};
