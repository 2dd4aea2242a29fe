#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// A combo badge: ShowCombo(n) shows "x<n>" with a sprite and text colour picked by the size of n,
// pops the badge to `scale` and back, holds it, then hides it. Hidden when first enabled.
class ComboEffect : public engine::Behaviour {
public:
    void Start() override;

    // Activates the badge and restarts the show (any running one is stopped). Pop tweens run on
    // unscaled time; the waits between them on game time.
    void ShowCombo(int comboCount);

    // Sprite and colour index for a combo count: 0 below 50, 1 below 100, 2 below 150, 3 below 300,
    // else 4.
    static int IndexFor(int comboCount);

    engine::ui::Image* comboImage = nullptr;
    engine::ui::Text* comboText = nullptr;
    float scale = 1.3f;      // pop size
    float timeScale = 0.1f;  // seconds of each pop half
    float timeShow = 1.f;    // seconds held before hiding
    // Five of each, by IndexFor; a shorter list leaves the sprite or colour unchanged.
    std::vector<engine::ui::Sprite> comboSprites;
    std::vector<engine::Color> comboColors;
    engine::Tween tween;
    engine::Coroutine ieShow;

private:
    engine::Routine Show();

    bool showRequested = false;
};
