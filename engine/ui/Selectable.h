#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class Graphic;

// The tints of a control's target graphic per state (multiplied into the graphic's colour).
struct ColorBlock {
    Color normalColor{1.f};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1.f;
};

// Base of the controls that can be made non-interactable (Button, Slider). A non-interactable
// control still takes the pointer when it is the topmost target (nothing beneath it is reached) but
// does nothing. Interactable = its own flag and every CanvasGroup above allowing it.
// Tints switch at once, with no cross-fade.
class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class Transition { None, ColorTint };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    // Defaults to the Graphic on the same object when first awake.
    Graphic* targetGraphic() const { return targetGraphic_; }
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& colors);
    Transition transition() const { return transition_; }
    void SetTransition(Transition transition);
    // A pointer went down on the control and has not come up.
    bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    // Applies the tint of the current state to the target graphic.
    void RefreshTint();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    Selectable() = default;

private:
    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* targetGraphic_ = nullptr;
    ColorBlock colors_;
    Transition transition_ = Transition::ColorTint;
};

}  // namespace engine::ui
