#pragma once

#include "engine/core/GameObject.h"

namespace content::screens {

// The lucky spin's template: the wheel of six slots with its pointer, the free, advertisement and
// back buttons, the countdown, the spin count and three milestone rewards (5, 10 and 20 spins).
void BuildLuckySpin(engine::GameObject& root);
// The spin's result pop-up.
void BuildSpinReward(engine::GameObject& root);

}  // namespace content::screens
