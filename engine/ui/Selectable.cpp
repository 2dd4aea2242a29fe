/*
 * Keeps a control's target graphic tinted to match its state. Setters and pointer or lifecycle
 * hooks change one field and then call RefreshTint, which derives the colour afresh from the
 * flags, so no tint state is stored here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

void Selectable::SetInteractable(bool interactable)
{
    interactable_ = interactable;
    RefreshTint();
}

bool Selectable::IsInteractable() const
{
    return interactable_ && CanvasGroup::EffectiveInteractable(gameObject());
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    // The outgoing graphic goes back to a white tint, or it would keep the last state's colour
    // with nothing left to update it.
    if (targetGraphic_ && targetGraphic_ != graphic) targetGraphic_->SetTint(Color(1.f));
    targetGraphic_ = graphic;
    RefreshTint();
}

void Selectable::SetColors(const ColorBlock& colors)
{
    colors_ = colors;
    RefreshTint();
}

void Selectable::SetTransition(Transition transition)
{
    transition_ = transition;
    // RefreshTint returns early for None, so the neutral tint has to be written here.
    if (transition_ == Transition::None && targetGraphic_) targetGraphic_->SetTint(Color(1.f));
    RefreshTint();
}

void Selectable::OnPointerDown(PointerEventData&)
{
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&)
{
    pressed_ = false;
    RefreshTint();
}

void Selectable::RefreshTint()
{
    if (!targetGraphic_ || transition_ != Transition::ColorTint) return;
    // Disabled wins over pressed: a control held down while non-interactable shows disabledColor.
    Color tint = !IsInteractable() ? colors_.disabledColor
                 : pressed_        ? colors_.pressedColor
                                   : colors_.normalColor;
    targetGraphic_->SetTint(tint * colors_.colorMultiplier);
}

void Selectable::Awake()
{
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable()
{
    RefreshTint();
}

void Selectable::OnDisable()
{
    pressed_ = false;
    RefreshTint();
}

}  // namespace engine::ui
