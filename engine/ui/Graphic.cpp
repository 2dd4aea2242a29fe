/*
 * Resolves a graphic's drawn colour from its own colour, tint and canvas groups, and finds its
 * canvas through its rect transform, giving null without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Color Graphic::finalColor() const
{
    Color color = color_ * tint_;
    color.a *= CanvasGroup::EffectiveAlpha(gameObject());
    return color;
}

RectTransform* Graphic::rectTransform() const
{
    return ComponentCast<RectTransform>(&transform());
}

Canvas* Graphic::canvas() const
{
    RectTransform* rect = rectTransform();
    return rect ? rect->canvas() : nullptr;
}

}  // namespace engine::ui
