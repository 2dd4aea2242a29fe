#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/math/Math.h"
#include "engine/tween/Sequence.h"

namespace engine {
class Transform;
}

namespace DorskExtension::UI {

// Flies reward icons from a world position to the counter's icon. Each icon comes from the pool,
// hops (power jumpPower) to a random landing point within +-jumpRange, then flies to `icon`; later
// icons tend to take longer, so they arrive one after another. Unscaled time.
class GetPointBar : public engine::Behaviour {
public:
    // Starts the effect as a routine on this object: stepFinish runs once per icon as it arrives
    // (the counter icon pops each time), finish once on the first frame after the last arrival (the
    // next frame when quantities is 0 or less). Without a pool no icon flies and finish still runs.
    void PlayGetPointEffect(engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                            std::function<void()> finish);

    engine::Transform* icon = nullptr;
    engine::PrefabRef iconPrefab;  // its root carries a RecylableObject
    float jumpPower = 50.f;
    float jumpRange = 100.f;
    engine::Sequence iconSeq;  // the counter icon's pop
    float timeDelay = 0.05f;   // not used

private:
    engine::Routine Play(engine::Vector3 pos, int quantities, std::function<void()> stepFinish,
                         std::function<void()> finish);
    void Pop();
};

}  // namespace DorskExtension::UI
