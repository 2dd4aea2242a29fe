#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
class ShopDataTavrin;

// The lucky spin's result ("SpinRewardGUI"), opened with [RewardTypeTavrin, payload, bool]: the payload
// is the won cosmetic (std::shared_ptr<ShopDataTavrin>) for Skin and the coins (std::int32_t) for Coin.
// The reward is already paid; the claim button and the back button only close it.
class SpinRewardGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    bool OnBack() override;

    engine::Ref<engine::ui::Image> rewardIcon;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::GameObject> coinGroup;
    engine::Ref<engine::ui::Button> claimButton;
    std::shared_ptr<ShopDataTavrin> currentData;
    bool mustUnlock = false;
    std::int32_t coinReward = 0;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;
};
