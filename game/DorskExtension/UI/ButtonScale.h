#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandlers.h"

// Shrinks a button while it is held. On pointer down over an interactable button (or an object with
// no control at all whose canvas groups are interactable) it plays the click sound and marks itself
// pressed; pointer up clears that.
// Every LateUpdate the local scale moves towards zoomInScale (pressed) or 1 by the fraction zoomSpeed
// (clamped to 0..1) of the remaining distance, whatever the frame time.
class ButtonScale : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IPointerUpHandler {
public:
    enum class ButtonScaleType { ZoomIn = 0, ZoomOut = 1 };

    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void LateUpdate() override;
    void OnDisable() override;

    ButtonScaleType scaleType = ButtonScaleType::ZoomIn;  // not used
    bool isPressed = false;
    float zoomInScale = 0.9f;
    float zoomSpeed = 0.5f;
};
