#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class ListShopDataTavrin;

// One tab of the shop, for one kind of cosmetic. A tap selects it unless it is already selected; the
// button it listens to is on its own object.
class ShopTabTavrin : public engine::Behaviour {
public:
    void Start() override;

    // Shows the state (sprite, caption height); selecting also calls OnSelect.
    void Select(bool isSelect);

    std::shared_ptr<ListShopDataTavrin> shopData;
    engine::Ref<engine::ui::Image> tabBGImage;
    // [0] selected, [1] not selected.
    std::vector<engine::ui::Sprite> tabSprites;
    engine::Ref<engine::ui::Text> myText;
    // Where the caption sits, selected and not (the selected tab stands taller).
    engine::Vector3 selectedCaption{63.f, -5.4f, 0.f};
    engine::Vector3 idleCaption{63.f, -15.f, 0.f};
    std::function<void(ShopTabTavrin&, const std::shared_ptr<ListShopDataTavrin>&)> OnSelect;
    bool isSelected = false;
};
