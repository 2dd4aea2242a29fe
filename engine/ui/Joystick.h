#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Signal.h"
#include "engine/ui/PointerHandlers.h"

namespace engine::ui {

class RectTransform;

// A floating touch joystick: the stick (background, with the handle as its child, anchored at its
// centre) shows up where a finger presses inside the joystick's area, the handle follows the finger
// within handleRange times the background's radius, and the value is the finger's offset from the
// background's centre in background radii:
//   offset in -1..1 per axis (length at most 1); a length at or below deadZone reads as 0;
//   AxisOptions::Horizontal / Vertical zero the other axis.
// Horizontal()/Vertical() apply snapping when snapX/snapY is set (see SnapFloat).
// One finger at a time: other pointers are ignored until it lifts. Events come from the event system
// or are forwarded by a controller (the same handlers). Notifications: onPointerDown after the stick
// moved under the finger, onValueChanged whenever the value changes (drag and release), onPointerUp
// when the finger lifts (or a synthetic pointer-up arrives, or the joystick is disabled mid-drag).
class Joystick : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    enum class AxisOptions { Both, Horizontal, Vertical };

    // Null background: the joystick's own rectangle; null handle: no handle to move.
    RectTransform* background() const { return background_; }
    void SetBackground(RectTransform* background) { background_ = background; }
    RectTransform* handle() const { return handle_; }
    void SetHandle(RectTransform* handle) { handle_ = handle; }
    // Handle travel in background radii; default 1, at least 0.
    float handleRange() const { return handleRange_; }
    void SetHandleRange(float range) { handleRange_ = range > 0.f ? range : 0.f; }
    // 0..1, default 0.
    float deadZone() const { return deadZone_; }
    void SetDeadZone(float deadZone);
    AxisOptions axisOptions() const { return axisOptions_; }
    void SetAxisOptions(AxisOptions options) { axisOptions_ = options; }
    bool snapX() const { return snapX_; }
    void SetSnapX(bool snap) { snapX_ = snap; }
    bool snapY() const { return snapY_; }
    void SetSnapY(bool snap) { snapY_ = snap; }
    // Floating (default): the background moves under the finger on press, shows while pressed and
    // hides on release (unless it is the joystick's own object). Fixed: it stays where it is.
    bool floating() const { return floating_; }
    void SetFloating(bool floating) { floating_ = floating; }

    // The raw value (after dead zone and axis options).
    Vector2 input() const { return input_; }
    float Horizontal() const { return snapX_ ? SnapFloat(input_.x, AxisOptions::Horizontal) : input_.x; }
    float Vertical() const { return snapY_ ? SnapFloat(input_.y, AxisOptions::Vertical) : input_.y; }
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    bool isPressed() const { return pressed_; }
    // A value on one axis snapped to -1, 0 or 1. With both axes in use, the stick's angle from
    // straight up decides: the horizontal axis reads 0 within 22.5 degrees of vertical, the vertical
    // axis reads 0 within 22.5 degrees of horizontal, otherwise the sign of the value. With one axis
    // in use, the sign of the value. 0 stays 0.
    float SnapFloat(float value, AxisOptions snapAxis) const;
    // Back to rest: value 0, handle centred, background hidden when floating.
    void SetUp();

    Signal<> onPointerDown;
    Signal<> onPointerUp;
    Signal<Vector2> onValueChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;

    void Start() override;
    void OnDisable() override;

private:
    RectTransform* Background() const;
    void SetBackgroundShown(bool shown);
    void SetInput(Vector2 value);

    RectTransform* background_ = nullptr;
    RectTransform* handle_ = nullptr;
    float handleRange_ = 1.f;
    float deadZone_ = 0.f;
    AxisOptions axisOptions_ = AxisOptions::Both;
    bool snapX_ = false;
    bool snapY_ = false;
    bool floating_ = true;
    Vector2 input_{0.f};
    bool pressed_ = false;
    int pointerId_ = PointerEventData::kNoPointer;
};

}  // namespace engine::ui
