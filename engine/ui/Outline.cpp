/*
 * Finds the graphic on the same object and, when asked, scales the outline's alpha by it so both
 * fade together.
 */
#include "engine/ui/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Outline::graphic() const
{
    return GetComponent<Graphic>();
}

Color Outline::finalColor() const
{
    Color color = effectColor_;
    if (useGraphicAlpha_) {
        if (Graphic* target = graphic()) color.a *= target->finalColor().a;
    }
    return color;
}

}  // namespace engine::ui
