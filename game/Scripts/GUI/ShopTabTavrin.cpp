/*
 * Switches a tab between its two looks and, on selection, hands its list to OnSelect. Deselecting
 * is silent, and it is left to the caller, since a tab knows nothing of its neighbours.
 */
#include "game/Scripts/GUI/ShopTabTavrin.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void ShopTabTavrin::Start()
{
    if (auto* button = gameObject().GetComponent<engine::ui::Button>()) {
        button->onClick.Add(this, [this] {
            // Only taps are filtered: Select(true) from code reports again even when already
            // selected.
            if (!isSelected) Select(true);
        });
    }
}

void ShopTabTavrin::Select(bool isSelect)
{
    isSelected = isSelect;
    if (engine::ui::Image* background = tabBGImage.Get(); background && tabSprites.size() >= 2) {
        background->SetSprite(tabSprites[isSelect ? 0 : 1]);
        background->SetNativeSize();
    }
    if (engine::ui::Text* caption = myText.Get()) {
        caption->gameObject().transform().SetLocalPosition(isSelect ? selectedCaption : idleCaption);
    }
    if (isSelect && OnSelect) OnSelect(*this, shopData);
}
