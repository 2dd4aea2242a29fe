#pragma once

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// A sprite (or a plain rectangle) drawn in the element's rectangle.
// Filled images draw only fillAmount (0..1, default 1, always clamped) of the picture:
// - Horizontal: fillOrigin 0 fills from the left, 1 from the right;
// - Vertical: fillOrigin 0 from the bottom, 1 from the top;
// - Radial360: a sweep around the centre starting at fillOrigin 0 bottom, 1 right, 2 top, 3 left,
//   clockwise unless fillClockwise is cleared.
// fillOrigin is kept in range for the method (values out of range read as 0).
// Sliced images draw a sprite that has a border (engine::Sprite::SetBorder) as nine pieces: the corners
// at their size (border pixels / pixelsPerUnitMultiplier canvas units, shrunk together when the
// rectangle is smaller than two of them), the edges stretched along their length, the centre stretched
// both ways (left out when fillCenter is cleared). A sprite without a border draws as Simple.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const Sprite& sprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }
    Type type() const { return type_; }
    void SetType(Type type) { type_ = type; }
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method) { fillMethod_ = method; }
    int fillOrigin() const;
    void SetFillOrigin(int origin) { fillOrigin_ = origin; }
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool fill) { fillCenter_ = fill; }
    // Canvas units of a sliced border = border pixels / multiplier; default 1, values <= 0 read as 1.
    float pixelsPerUnitMultiplier() const { return pixelsPerUnitMultiplier_; }
    void SetPixelsPerUnitMultiplier(float multiplier)
    {
        pixelsPerUnitMultiplier_ = multiplier > 0.f ? multiplier : 1.f;
    }
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    // Anchors collapse to anchorMin and the size becomes the sprite's native size; no-op without a
    // sprite of known size.
    void SetNativeSize() override;
    // Where the picture goes in local space: the element's rectangle, shrunk and centred on the
    // pivot's side to the sprite's aspect when preserveAspect is set.
    Rect drawRect() const;

private:
    Sprite sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    float fillAmount_ = 1.f;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
    float pixelsPerUnitMultiplier_ = 1.f;
};

}  // namespace engine::ui
