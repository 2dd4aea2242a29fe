/*
 * Builds tweens from a getter, a setter, an end value and a duration. Each function captures a
 * pointer to its component and passes that same component as the tween's target, which ties the
 * captured pointer's use to the target's lifetime. Both image and text fades share one helper;
 * outlines have their own.
 */
#include "engine/ui/UiTweens.h"

#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

// The getters and setters hold plain pointers: each tween targets that component, and the tween
// engine never calls them once it is destroyed.

namespace {

// Takes the Graphic base so that the Image and Text overloads of DOFade can share it.
Tween GraphicAlpha(Graphic& graphic, float endAlpha, float duration)
{
    Graphic* g = &graphic;
    return Tween::To<float>(
        graphic, [g] { return g->color().a; }, [g](float alpha) { g->SetAlpha(alpha); }, endAlpha, duration);
}

}  // namespace

Tween DOFillAmount(Image& image, float endValue, float duration)
{
    Image* i = &image;
    return Tween::To<float>(
        image, [i] { return i->fillAmount(); }, [i](float value) { i->SetFillAmount(value); }, endValue,
        duration);
}

Tween DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration, bool snapping)
{
    RectTransform* r = &rect;
    return Tween::To<Vector2>(
        rect, [r] { return r->anchoredPosition(); },
        [r, snapping](Vector2 value) {
            // Only the written value is rounded. The getter then reads back whole units, so a
            // tween starting at 10.4 still starts from 10.4, while a step to 12.6 is written as
            // 13.
            if (snapping) value = Vector2(std::round(value.x), std::round(value.y));
            r->SetAnchoredPosition(value);
        },
        endValue, duration);
}

Tween DOFade(Image& image, float endAlpha, float duration)
{
    return GraphicAlpha(image, endAlpha, duration);
}

Tween DOFade(Text& text, float endAlpha, float duration)
{
    return GraphicAlpha(text, endAlpha, duration);
}

Tween DOFade(Outline& outline, float endAlpha, float duration)
{
    Outline* o = &outline;
    return Tween::To<float>(
        outline, [o] { return o->effectColor().a; },
        [o](float alpha) {
            // The colour is read again at each write, so changes made to red, green or blue during
            // the fade survive.
            Color color = o->effectColor();
            color.a = alpha;
            o->SetEffectColor(color);
        },
        endAlpha, duration);
}

Tween DOColor(Graphic& graphic, Color endValue, float duration)
{
    Graphic* g = &graphic;
    // Interpolates as a Vector4, converting from and to Color at the ends, so alpha moves together
    // with the other channels.
    return Tween::To<Vector4>(
        graphic, [g] { return Vector4(g->color()); }, [g](Vector4 value) { g->SetColor(Color(value)); },
        endValue, duration);
}

}  // namespace engine::ui
