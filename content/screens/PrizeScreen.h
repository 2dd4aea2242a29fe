#pragma once

#include "engine/core/GameObject.h"

namespace content::screens {

// The prize board's template: the best prize on top, three key icons, nine boxes in a 3 x 3 grid (the
// first carries the board controller), the glow, and the done and more-keys buttons.
void BuildPrize(engine::GameObject& root);

}  // namespace content::screens
