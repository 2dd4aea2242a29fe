/*
 * Turns a finger drag into movement steps: a press records the position and the finger's id, each
 * move of that finger raises the difference from the last position, and the release ends the drag.
 */
#include "game/Scripts/Characters/RotationInputTavrin.h"

#include "engine/core/Transform.h"

void RotationInputTavrin::OnEnable()
{
    ParentTarget(upperTrans);
}

void RotationInputTavrin::OnPointerDown(engine::ui::PointerEventData& data)
{
    lastTouchPosition = data.position;
    pointerId = data.pointerId;
    isTouched = true;
    ParentTarget(upperTrans);
}

void RotationInputTavrin::OnPointerMove(engine::ui::PointerEventData& data)
{
    // Another finger crossing the area (the joystick's) must not turn the view.
    if (!isTouched || data.pointerId != pointerId) return;
    OnChangeInput.Invoke(data.position - lastTouchPosition);
    // The steps add up to the whole drag: x at 100, 104, 110 raises 4, then 6.
    lastTouchPosition = data.position;
}

void RotationInputTavrin::OnPointerUp(engine::ui::PointerEventData& data)
{
    // A synthetic release ends the drag whatever id it carries.
    if (data.pointerId != pointerId && !data.IsSynthetic()) return;
    isTouched = false;
    ParentTarget(belowTrans);
}

void RotationInputTavrin::ParentTarget(engine::Transform* parent)
{
    if (target && parent && target->parent() != parent) target->SetParent(parent, true);
}
