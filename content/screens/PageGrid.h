#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace content::screens {

// Lays the active children of its object out in a grid, left to right and top to bottom, each in a
// cell of cellSize with spacing between, the grid centred in the object.
class PageGrid : public engine::Behaviour {
public:
    void LateUpdate() override;

    int columns = 3;
    engine::Vector2 cellSize{300.f, 330.f};
    engine::Vector2 spacing{30.f, 30.f};
    int rows = 2;
};

}  // namespace content::screens
