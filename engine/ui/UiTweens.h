#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine::ui {

class Graphic;
class Image;
class Outline;
class RectTransform;
class Text;

// Tweens of interface properties. Each targets the component it animates (KillTarget(component)
// finds it; destroying the component's object stops it quietly), reads its start value when it starts
// and takes the default ease and game time like every tween. Durations in seconds.

// Image::fillAmount towards endValue (0..1; the image clamps every write).
Tween DOFillAmount(Image& image, float endValue, float duration);
// anchoredPosition in canvas units; with snapping every written value is rounded to whole units.
Tween DOAnchorPos(RectTransform& rect, Vector2 endValue, float duration, bool snapping = false);
// The colour's alpha alone; the other channels are left as they are at each write.
Tween DOFade(Image& image, float endAlpha, float duration);
Tween DOFade(Text& text, float endAlpha, float duration);
// The outline's effect colour alpha.
Tween DOFade(Outline& outline, float endAlpha, float duration);
// All four channels of a graphic's colour.
Tween DOColor(Graphic& graphic, Color endValue, float duration);

}  // namespace engine::ui
