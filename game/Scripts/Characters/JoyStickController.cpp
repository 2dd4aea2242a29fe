/*
 * Turns touches on a screen area into a movement value that listeners receive through a static
 * signal. Awake finds the stick control and subscribes to its notifications, and the pointer
 * handlers forward each touch to that control, which holds the value. Update polls the value every
 * frame, so a finger held still keeps producing movement.
 */
#include "game/Scripts/Characters/JoyStickController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

void JoyStickController::Awake()
{
    JoyStickParent = dynamic_cast<engine::ui::RectTransform*>(&transform());
    _mCamera = engine::Camera::main();
    eventSystem = &engine::ui::EventSystem::current();
    _mCanvas = GetComponentInParent<engine::ui::Canvas>();
    // Without a stick object, or a control on it, Awake ends before Init and _mJoyStick stays
    // null; the null checks in the other methods then make the area do nothing.
    if (!JoyStickMain) {
        engine::Log::Error("JoyStickController '" + name() + "': no JoyStickMain");
        return;
    }
    JoyStickRect = dynamic_cast<engine::ui::RectTransform*>(&JoyStickMain->transform());
    _mJoyStick = JoyStickMain->GetComponent<engine::ui::Joystick>();
    if (!_mJoyStick) {
        engine::Log::Error("JoyStickController '" + name() + "': JoyStickMain has no joystick control");
        return;
    }
    _mJoyStick->onPointerUp.Add(this, &JoyStickController::OnPointerUpCallback);
    _mJoyStick->onValueChanged.Add(this, [this](engine::Vector2) { OnDragCallback(); });
    _mJoyStick->onPointerDown.Add(this, &JoyStickController::OnPointerDownCallback);
    // Runs after the subscriptions and before the control's own set-up, so derived classes are
    // ready when the control starts.
    Init();
    _mJoyStick->SetUp();
}

void JoyStickController::OnDestroy()
{
    if (_mJoyStick) {
        _mJoyStick->onPointerUp.RemoveAll(this);
        _mJoyStick->onValueChanged.RemoveAll(this);
        _mJoyStick->onPointerDown.RemoveAll(this);
    }
}

void JoyStickController::Update()
{
    if (!_mJoyStick) return;
    const engine::Vector2 input(_mJoyStick->Horizontal(), _mJoyStick->Vertical());
    // One axis past the threshold is enough and the pair is sent unchanged: (0.005, 0.4) goes out
    // with its small x intact.
    if (std::abs(input.x) > 0.01f || std::abs(input.y) > 0.01f) OnChangeMoveInput.Invoke(input);
}

void JoyStickController::OnDisable()
{
    if (!_mJoyStick) return;
    engine::ui::PointerEventData release;
    _mJoyStick->OnPointerUp(release);
}

void JoyStickController::OnPointerDown(engine::ui::PointerEventData& data)
{
    if (!_mJoyStick || !JoyStickRect) return;
    if (!JoyStickMain->activeSelf()) JoyStickMain->SetActive(true);
    JoyStickRect->MoveToScreenPoint(data.position);
    _mJoyStick->OnPointerDown(data);
}

void JoyStickController::OnPointerUp(engine::ui::PointerEventData& data)
{
    if (_mJoyStick) _mJoyStick->OnPointerUp(data);
}

void JoyStickController::OnDrag(engine::ui::PointerEventData& data)
{
    if (_mJoyStick) _mJoyStick->OnDrag(data);
}
