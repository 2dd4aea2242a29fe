#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Graphic;

// An outline drawn around the Graphic on the same object (a text, usually): the graphic repeated in
// effectColor at +-effectDistance (canvas units) behind itself. With useGraphicAlpha the outline's
// alpha is also multiplied by the graphic's final alpha.
class Outline : public Behaviour {
public:
    Color effectColor() const { return effectColor_; }
    void SetEffectColor(Color color) { effectColor_ = color; }
    Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(Vector2 distance) { effectDistance_ = distance; }
    bool useGraphicAlpha() const { return useGraphicAlpha_; }
    void SetUseGraphicAlpha(bool use) { useGraphicAlpha_ = use; }

    Graphic* graphic() const;
    // The colour to draw the outline with.
    Color finalColor() const;

private:
    Color effectColor_{0.f, 0.f, 0.f, 0.5f};
    Vector2 effectDistance_{1.f, -1.f};
    bool useGraphicAlpha_ = true;
};

}  // namespace engine::ui
