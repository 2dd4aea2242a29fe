#pragma once

#include "engine/core/Behaviour.h"
#include "engine/tween/Sequence.h"

// Bobs the object up and down around its local position for ever (in-out sine, unscaled time).
// Starts when first enabled: the object is put `distance` above where it was, then moves to
// `distance` below and back, `timeDo` seconds each way.
class UpDownAnimation : public engine::Behaviour {
public:
    void Start() override;

    float distance = 0.1f;  // local units
    float timeDo = 1.f;     // seconds per half swing
    // When set, distance is drawn in [distantRandom1, distantRandom2] at start.
    bool randomDistance = false;
    float distantRandom1 = 0.05f;
    float distantRandom2 = 0.15f;
    // When set, timeDo is drawn in [timeRandom1, timerandom2] at start.
    bool randomTime = false;
    float timeRandom1 = 0.3f;
    float timerandom2 = 0.7f;

    const engine::Sequence& sequence() const { return bobbing; }

private:
    engine::Sequence bobbing;
};
