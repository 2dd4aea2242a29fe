#pragma once

#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

// A value between minValue and maxValue (defaults 0 and 1), shown by a fill and/or a handle and
// set by pressing or dragging along the slider while interactable.
// The value is always clamped to [minValue, maxValue] (bounds in either order are sorted) and rounded
// when wholeNumbers is set; onValueChanged is raised only when the stored value changes.
// The fill's anchors run from the start to the value; the handle's anchors sit at the value.
class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue() const { return minValue_; }
    void SetMinValue(float value);
    float maxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    bool wholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    float value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0..1 between the bounds (0 when they are equal).
    float normalizedValue() const;
    void SetNormalizedValue(float normalized);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);
    RectTransform* fillRect() const { return fillRect_; }
    void SetFillRect(RectTransform* fill);
    RectTransform* handleRect() const { return handleRect_; }
    void SetHandleRect(RectTransform* handle);

    Signal<float> onValueChanged;

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

private:
    float ClampValue(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
    Direction direction_ = Direction::LeftToRight;
    RectTransform* fillRect_ = nullptr;
    RectTransform* handleRect_ = nullptr;
};

}  // namespace engine::ui
