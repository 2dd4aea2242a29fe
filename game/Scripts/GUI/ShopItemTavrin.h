#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class ShopDataTavrin;

// One cell of the shop's grid: a cosmetic's icon, its price, and a badge for what it is to the
// player (for sale, won from the spin, or worn; none when owned and not worn).
class ShopItemTavrin : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    // Shows the record; the worn one of its kind selects itself (OnSelect).
    void SetUp(const std::shared_ptr<ShopDataTavrin>& data);
    // Redraws the badges from the stored state.
    void ResetState();
    void OnClickMainButton();

    const std::shared_ptr<ShopDataTavrin>& CurrentData() const { return currentData_; }

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<engine::GameObject> buyGroup;
    engine::Ref<engine::GameObject> selectedGroup;
    engine::Ref<engine::GameObject> spinGroup;
    std::function<void(ShopItemTavrin&)> OnSelect;
    bool isSelected = false;

private:
    std::shared_ptr<ShopDataTavrin> currentData_;
};
