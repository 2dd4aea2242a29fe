#pragma once

#include "engine/core/Behaviour.h"

namespace DorskExtension::UI {

// Fits the Canvas on the same object to the screen shape when created: screens wider than the design
// (defaultWidth / defaultHeight below the screen's width / height) match the height (1), others the
// width (0).
class AutoMatchCanvas : public engine::Behaviour {
public:
    void Awake() override;

    float defaultWidth = 720.f;
    float defaultHeight = 1280.f;
};

}  // namespace DorskExtension::UI
