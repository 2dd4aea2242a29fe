/*
 * Turns pointer positions and direct calls into one clamped value and mirrors it in the anchors of
 * the fill and the handle. Pointer input becomes a fraction of the track, then a value through
 * SetNormalizedValue, and ends in Set like the other value changes. Set stores, redraws and then
 * notifies.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Slider::SetMinValue(float value)
{
    if (!std::isfinite(value)) return;
    minValue_ = value;
    // Running the old value through Set fits it to the new bound and may notify: with value 0.2, a
    // minimum of 0.5 moves it to 0.5 and raises onValueChanged.
    Set(value_, true);
}

void Slider::SetMaxValue(float value)
{
    if (!std::isfinite(value)) return;
    maxValue_ = value;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole)
{
    wholeNumbers_ = whole;
    Set(value_, true);
}

void Slider::SetValue(float value)
{
    Set(value, true);
}
void Slider::SetValueWithoutNotify(float value)
{
    Set(value, false);
}

float Slider::ClampValue(float value) const
{
    float low = std::min(minValue_, maxValue_);
    float high = std::max(minValue_, maxValue_);
    // Clamping cannot repair NaN, so non-finite input falls to the lower bound.
    if (!std::isfinite(value)) value = low;
    value = Clamp(value, low, high);
    // Rounding can step outside fractional bounds, hence the second clamp: with bounds 0 and 3.7,
    // a value of 3.7 rounds to 4 and is brought back to 3.
    if (wholeNumbers_) value = Clamp(std::round(value), std::ceil(low), std::floor(high));
    return value;
}

void Slider::Set(float value, bool notify)
{
    float clamped = ClampValue(value);
    bool changed = clamped != value_;
    value_ = clamped;
    UpdateVisuals();
    // Listeners run last, when the value and the anchors are already up to date.
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const
{
    if (minValue_ == maxValue_) return 0.f;
    // Swapped bounds work because both differences change sign: from 10 to 0, a value of 2.5 gives
    // -7.5 / -10 = 0.75.
    return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float normalized)
{
    if (!std::isfinite(normalized)) return;
    SetValue(Lerp(minValue_, maxValue_, Clamp01(normalized)));
}

void Slider::SetDirection(Direction direction)
{
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* fill)
{
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle)
{
    handleRect_ = handle;
    UpdateVisuals();
}

void Slider::UpdateVisuals()
{
    int axis = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1;
    // Reversed directions start at the high end of the axis. At t = 0.25 the fill spans 0.75 to 1
    // and the handle sits at 0.75.
    bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float t = normalizedValue();
    if (fillRect_) {
        Vector2 min(0.f), max(1.f);
        if (reversed) {
            min[axis] = 1.f - t;
        } else {
            max[axis] = t;
        }
        fillRect_->SetAnchors(min, max);
    }
    if (handleRect_) {
        Vector2 min(0.f), max(1.f);
        min[axis] = max[axis] = reversed ? 1.f - t : t;
        handleRect_->SetAnchors(min, max);
    }
}

void Slider::SetFromPointer(const PointerEventData& data)
{
    if (!IsInteractable()) return;
    // The track is the fill's parent (or the handle's), else the slider itself.
    RectTransform* track = fillRect_     ? fillRect_->parentRect()
                           : handleRect_ ? handleRect_->parentRect()
                                         : nullptr;
    if (!track) track = ComponentCast<RectTransform>(&transform());
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(data.position, local)) return;
    Rect r = track->rect();
    bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    float length = horizontal ? r.width : r.height;
    if (length <= 0.f) return;
    // Measured from the rectangle's low edge: x = -100, width 200 and a local x of 50 give 0.75,
    // or 0.25 once mirrored for RightToLeft. Positions beyond the track are clamped later by
    // SetNormalizedValue.
    float t = horizontal ? (local.x - r.x) / length : (local.y - r.y) / length;
    if (direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data)
{
    // The base call comes before the check, so the press is recorded even when the slider ignores
    // it.
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) return;
    data.useDragThreshold = false;
    SetFromPointer(data);
}

void Slider::OnDrag(PointerEventData& data)
{
    SetFromPointer(data);
}

}  // namespace engine::ui
