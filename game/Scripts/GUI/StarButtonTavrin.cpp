/*
 * Forwards a tap on its own object's button to OnSelect with currentStar, which is read at the
 * tap, so SetStar may come later than Awake.
 */
#include "game/Scripts/GUI/StarButtonTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

void StarButtonTavrin::Awake()
{
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        button->onClick.Add(this, [this] {
            if (OnSelect) OnSelect(currentStar);
        });
    }
}

void StarButtonTavrin::SetSprite(const engine::ui::Sprite& sprite)
{
    if (starImage) starImage->SetSprite(sprite);
}
