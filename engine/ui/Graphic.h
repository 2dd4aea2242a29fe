#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Canvas;
class RectTransform;

// Something drawn on a canvas, filling its element's rectangle: the base of Image and Text.
// Pointers hit a graphic when raycastTarget is set, it is enabled on an active element and the point
// lies inside its rectangle (rotation and scale included), whatever its colour or alpha.
class Graphic : public Behaviour {
public:
    // Default opaque white (Text: dark grey). Components are not clamped (tweens may overshoot).
    Color color() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    // The transition tint of a control (button pressed / disabled), multiplied into the colour.
    Color tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    // What to draw: color * tint, with the alpha of the canvas groups above multiplied in.
    Color finalColor() const;

    // Null when the object's transform is not a RectTransform (such a graphic is never hit or drawn).
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Sets the element's size to the graphic's natural size (a sprite's pixels); no-op by default.
    virtual void SetNativeSize() {}

protected:
    Graphic() = default;
    explicit Graphic(Color color) : color_(color) {}

private:
    Color color_{1.f};
    Color tint_{1.f};
    bool raycastTarget_ = true;
};

}  // namespace engine::ui
