/*
 * Shows the match joystick while it is pressed and lights one of four arrows for the direction of
 * the push. The arrows follow the base's OnChangeMoveInput signal, while the pointer callbacks
 * show and hide the stick.
 */
#include "game/Scripts/Characters/HWJoyStickControllerTavrin.h"

#include <cmath>

#include "engine/core/GameObject.h"

void HWJoyStickControllerTavrin::Init()
{
    JoyStickController::Init();
    HideIndicators();
    OnChangeMoveInput.Add(this, &HWJoyStickControllerTavrin::OnChange);
}

void HWJoyStickControllerTavrin::OnDestroy()
{
    // The signal is static and outlives this object, so the subscription has to be taken back
    // here.
    OnChangeMoveInput.RemoveAll(this);
    JoyStickController::OnDestroy();
}

void HWJoyStickControllerTavrin::Start()
{
    if (JoyStickMain) JoyStickMain->SetActive(false);
}

void HWJoyStickControllerTavrin::OnPointerDownCallback()
{
    if (JoyStickMain) JoyStickMain->SetActive(true);
}

void HWJoyStickControllerTavrin::OnPointerUpCallback()
{
    if (JoyStickMain) JoyStickMain->SetActive(false);
    // No value is raised once the stick is centred, so OnChange would leave the last arrow
    // showing.
    HideIndicators();
}

void HWJoyStickControllerTavrin::OnChange(engine::Vector2 delta)
{
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    HideIndicators();
    const float a = std::abs(delta.x);
    const float b = std::abs(delta.y);
    if (a < 0.01f && b < 0.01f) return;
    engine::GameObject* shown = nullptr;
    // A push of (0.3, -0.8) gives 0.3 < 0.8 with y below zero, so Bot shows; (0.5, 0.5) is a tie
    // and shows Right.
    if (a < b) {
        shown = delta.y > 0.f ? Top : Bot;
    } else {
        shown = delta.x < 0.f ? Left : Right;
    }
    if (shown) shown->SetActive(true);
}

void HWJoyStickControllerTavrin::HideIndicators()
{
    for (engine::GameObject* indicator : {Top, Right, Left, Bot})
        if (indicator) indicator->SetActive(false);
}
