#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
class LuckySpinGUITavrin;
class ShopDataTavrin;

// A milestone reward of the lucky spin: a fixed cosmetic that can be claimed once the stored spin
// count reaches value, while it is not owned.
class SpinRewardItemTavrin : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    bool IsClaimable(std::int32_t spinCount) const;

    std::int32_t value = 0;
    engine::Ref<engine::ui::Button> rewardButton;
    engine::Ref<engine::ui::Image> bgImage;
    engine::Ref<engine::ui::Image> icon;
    // [0] claimable, [1] not claimable.
    std::vector<engine::ui::Sprite> bgSprites;
    std::shared_ptr<ShopDataTavrin> dataReward;
    engine::Ref<LuckySpinGUITavrin> spinGUI;

private:
    void Draw(std::int32_t spinCount);
    void OnClick();
    void ShowClaimable(bool claimable);
};
