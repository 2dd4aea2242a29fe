/*
 * Bounds the fill settings and fits the sprite to the element, treating a native size that is not
 * positive as unknown.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine::ui {

int Image::fillOrigin() const
{
    int count = fillMethod_ == FillMethod::Radial360 ? 4 : 2;
    // The stored value is left alone, so 3 reads as 0 under Horizontal but as 3 again under
    // Radial360.
    return fillOrigin_ >= 0 && fillOrigin_ < count ? fillOrigin_ : 0;
}

void Image::SetFillAmount(float amount)
{
    // Infinity counts as 0 too, not as full.
    fillAmount_ = std::isfinite(amount) ? Clamp01(amount) : 0.f;
}

void Image::SetNativeSize()
{
    RectTransform* rect = rectTransform();
    if (!rect || !sprite_.valid() || sprite_.nativeSize.x <= 0.f || sprite_.nativeSize.y <= 0.f) return;
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(sprite_.nativeSize);
}

Rect Image::drawRect() const
{
    RectTransform* rectTransform = this->rectTransform();
    if (!rectTransform) return {};
    Rect r = rectTransform->rect();
    if (!preserveAspect_ || sprite_.nativeSize.x <= 0.f || sprite_.nativeSize.y <= 0.f || r.width <= 0.f ||
        r.height <= 0.f) {
        return r;
    }
    float spriteAspect = sprite_.nativeSize.x / sprite_.nativeSize.y;
    float rectAspect = r.width / r.height;
    Vector2 pivot = rectTransform->pivot();
    // A 200x100 sprite in a 100x100 rectangle gets height 50, and pivot.y 0.5 leaves half of the
    // spare 50 below it.
    if (spriteAspect > rectAspect) {
        float height = r.width / spriteAspect;
        r.y += (r.height - height) * pivot.y;
        r.height = height;
    } else {
        float width = r.height * spriteAspect;
        r.x += (r.width - width) * pivot.x;
        r.width = width;
    }
    return r;
}

}  // namespace engine::ui
