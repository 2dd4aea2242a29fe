#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Rect.h"

namespace engine::ui {
class RectTransform;
}

// Keeps its own element inside the device's safe area: when created and every frame the safe area
// differs from the last one applied, the anchors become the safe area as fractions of the screen.
class UpdateCanvasSafeSize : public engine::Behaviour {
public:
    void Awake() override;
    void Update() override;

    engine::ui::RectTransform* Panel = nullptr;
    engine::ui::Rect LastSafeArea{};

private:
    void Refresh();
};
