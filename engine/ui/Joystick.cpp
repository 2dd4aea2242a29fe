/*
 * Turns one finger's press, drag and release into a stick value measured from the background's
 * centre. A press claims the pointer id and runs the drag path at once; later drags must carry
 * that id, and the release gives it up. Value changes go through SetInput, which moves the handle
 * before telling listeners.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Joystick::SetDeadZone(float deadZone)
{
    deadZone_ = std::isfinite(deadZone) ? Clamp01(deadZone) : 0.f;
}

float Joystick::SnapFloat(float value, AxisOptions snapAxis) const
{
    if (value == 0.f) return 0.f;
    float sign = value > 0.f ? 1.f : -1.f;
    if (axisOptions_ != AxisOptions::Both || input_ == Vector2(0.f)) return sign;
    // Clamped because rounding can push the dot product past 1, where acos gives NaN. An input of
    // (0.3, 0.9) lies about 18 degrees from up, so horizontal reads 0 and vertical reads 1.
    float cosine = Clamp(glm::dot(glm::normalize(input_), Vector2(0.f, 1.f)), -1.f, 1.f);
    float angle = glm::degrees(std::acos(cosine));
    if (snapAxis == AxisOptions::Horizontal) return angle < 22.5f || angle > 157.5f ? 0.f : sign;
    if (snapAxis == AxisOptions::Vertical) return angle > 67.5f && angle < 112.5f ? 0.f : sign;
    return value;
}

void Joystick::SetUp()
{
    pressed_ = false;
    pointerId_ = PointerEventData::kNoPointer;
    SetInput(Vector2(0.f));
    if (floating_) SetBackgroundShown(false);
}

void Joystick::OnPointerDown(PointerEventData& data)
{
    // A screen that is closing turns its group non-interactable: the stick takes no new press then.
    if (!isActiveAndEnabled() || pressed_ || !CanvasGroup::EffectiveInteractable(gameObject())) return;
    pressed_ = true;
    pointerId_ = data.pointerId;
    data.useDragThreshold = false;  // the handle follows from the first pixel
    RectTransform* background = Background();
    if (floating_ && background) {
        // Moved before the drag call below, which measures the finger's offset from the
        // background's centre.
        background->MoveToScreenPoint(data.position);
        SetBackgroundShown(true);
    }
    OnDrag(data);
    onPointerDown.Invoke();
}

void Joystick::OnDrag(PointerEventData& data)
{
    if (!pressed_ || data.pointerId != pointerId_) return;
    RectTransform* background = Background();
    if (!background) return;
    Vector2 local;
    if (!background->ScreenPointToLocalPoint(data.position, local)) return;
    Rect area = background->rect();
    Vector2 radius = area.size() * 0.5f;
    if (radius.x <= 0.f || radius.y <= 0.f) {
        SetInput(Vector2(0.f));
        return;
    }
    Vector2 value = (local - area.center()) / radius;
    if (axisOptions_ == AxisOptions::Horizontal) value.y = 0.f;
    if (axisOptions_ == AxisOptions::Vertical) value.x = 0.f;
    float length = glm::length(value);
    // Lengths past the dead zone are not rescaled, only capped at 1: (1.2, 0.9) has length 1.5 and
    // becomes (0.8, 0.6).
    if (length <= deadZone_) {
        value = Vector2(0.f);
    } else if (length > 1.f) {
        value /= length;
    }
    SetInput(value);
}

void Joystick::OnPointerUp(PointerEventData& data)
{
    if (!pressed_) return;
    // A synthetic release carries no real finger id, so it ends whichever press is active.
    if (!data.IsSynthetic() && data.pointerId != pointerId_) return;
    pressed_ = false;
    pointerId_ = PointerEventData::kNoPointer;
    SetInput(Vector2(0.f));
    if (floating_) SetBackgroundShown(false);
    onPointerUp.Invoke();
}

void Joystick::Start()
{
    // A press can arrive before Start, and resetting then would drop it.
    if (!pressed_) SetUp();
}

void Joystick::OnDisable()
{
    // A stick left pushed would keep the player walking after the control went away.
    if (pressed_) {
        // Default data counts as synthetic, so it passes the pointer id check.
        PointerEventData release;
        OnPointerUp(release);
    } else {
        SetInput(Vector2(0.f));
    }
}

RectTransform* Joystick::Background() const
{
    return background_ ? background_ : ComponentCast<RectTransform>(&transform());
}

void Joystick::SetBackgroundShown(bool shown)
{
    RectTransform* background = Background();
    // Deactivating the joystick's own object would disable the joystick itself.
    if (background && &background->gameObject() != &gameObject()) background->gameObject().SetActive(shown);
}

void Joystick::SetInput(Vector2 value)
{
    // The handle is placed even when the value is unchanged, so a reset still recentres it.
    if (handle_) {
        RectTransform* background = Background();
        Vector2 radius = background ? background->rect().size() * 0.5f : Vector2(0.f);
        handle_->SetAnchoredPosition(value * radius * handleRange_);
    }
    if (value == input_) return;
    input_ = value;
    onValueChanged.Invoke(input_);
}

}  // namespace engine::ui
