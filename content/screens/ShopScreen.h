#pragma once

#include "engine/core/GameObject.h"

namespace content::screens {

// The shop's template: the coin bar and back button on top, the 3D preview window below them, the
// action buttons, the three tabs (skins, hats, pets) and the paged grid of cells. The preview stage
// (its own camera, the body with hat and pet anchors) stands far outside every map.
void BuildShop(engine::GameObject& root);

}  // namespace content::screens
