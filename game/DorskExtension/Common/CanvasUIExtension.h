#pragma once

#include "engine/math/Math.h"

namespace engine::ui {
class Image;
class RectTransform;
}  // namespace engine::ui

namespace DorskExtension {

// Small conveniences over interface elements.
class CanvasUIExtension {
public:
    // Replaces the colour's alpha; red, green and blue stay.
    static void SetAlpha(engine::ui::Image& image, float alpha);
    // Sets the pivot and moves the local position by size * (new pivot - old pivot), so an element
    // with fixed anchors stays where it was on screen (rotation and scale are not taken into
    // account); the local z stays. Nothing for null.
    static void SetPivot(engine::ui::RectTransform* rectTransform, engine::Vector2 pivot);
};

}  // namespace DorskExtension
