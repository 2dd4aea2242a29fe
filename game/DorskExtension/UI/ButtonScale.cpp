#include "game/DorskExtension/UI/ButtonScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "game/Scripts/Services/AudioManager.h"

void ButtonScale::OnPointerDown(engine::ui::PointerEventData&)
{
    // Without a control of its own the element still belongs to a screen: a closing screen's group
    // turns it off like any button.
    auto* control = GetComponent<engine::ui::Selectable>();
    const bool interactable =
        control ? control->IsInteractable() : engine::ui::CanvasGroup::EffectiveInteractable(gameObject());
    if (!interactable) return;
    if (AudioManager* audio = AudioManager::Ins()) audio->PlayButtonClickSFX();
    isPressed = true;
}

void ButtonScale::OnPointerUp(engine::ui::PointerEventData&)
{
    isPressed = false;
}

void ButtonScale::OnDisable()
{
    // A button hidden while held never hears its pointer-up; it must not come back shrunk.
    isPressed = false;
}

void ButtonScale::LateUpdate()
{
    const engine::Vector3 target = isPressed ? engine::Vector3(zoomInScale) : engine::Vector3(1.f);
    const float t = engine::Clamp01(zoomSpeed);
    engine::Transform& tr = transform();
    tr.SetLocalScale(tr.localScale() + (target - tr.localScale()) * t);
}
