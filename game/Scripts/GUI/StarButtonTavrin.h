#pragma once

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
}

// One star of the rating pop-up: a tap reports the star's 0-based position.
class StarButtonTavrin : public engine::Behaviour {
public:
    void Awake() override;

    void SetStar(int star) { currentStar = star; }
    void SetSprite(const engine::ui::Sprite& sprite);

    engine::Ref<engine::ui::Image> starImage;
    int currentStar = 0;
    std::function<void(int)> OnSelect;
};
