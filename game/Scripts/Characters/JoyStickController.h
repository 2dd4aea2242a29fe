#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Math.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Canvas;
class EventSystem;
class RectTransform;
}  // namespace engine::ui

// The joystick's touch area: presses anywhere on it bring the stick under the finger, and the stick's
// value is raised every frame as OnChangeMoveInput while it is off-centre. The stick itself is the
// engine's touch joystick on JoyStickMain (its graphics take no raycasts: the area forwards to it).
class JoyStickController : public engine::Behaviour,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler,
                           public engine::ui::IDragHandler {
public:
    // The stick's value (each axis in -1..1), raised every frame while either axis is beyond 0.01.
    static inline engine::Signal<engine::Vector2> OnChangeMoveInput;

    // Look-ups, the control's three notifications, Init(), the control's set-up.
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    // The stick recentres: the control gets a pointer-up made by code.
    void OnDisable() override;

    // The stick comes under the finger, then the press goes to the control. A hidden stick is shown
    // first: the control takes no press while its object is inactive.
    void OnPointerDown(engine::ui::PointerEventData& data) override;
    void OnPointerUp(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;

    virtual void Init() {}
    virtual void OnPointerUpCallback() {}
    virtual void OnPointerDownCallback() {}
    virtual void OnDragCallback() {}

    engine::ui::Joystick* Stick() const { return _mJoyStick; }

    // --- scene values ---
    engine::GameObject* JoyStickMain = nullptr;

protected:
    engine::ui::RectTransform* JoyStickParent = nullptr;
    engine::ui::RectTransform* JoyStickRect = nullptr;
    engine::ui::Joystick* _mJoyStick = nullptr;
    engine::ui::EventSystem* eventSystem = nullptr;
    engine::ui::Canvas* _mCanvas = nullptr;
    engine::Camera* _mCamera = nullptr;
};
