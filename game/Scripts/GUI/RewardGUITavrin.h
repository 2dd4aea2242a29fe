#pragma once

#include <cstdint>
#include <memory>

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

// Presents a cosmetic. Opened with [RewardTypeTavrin::Skin, the ShopDataTavrin, mustUnlock]: from the
// win screen (mustUnlock true) "Get it" unlocks and equips it for a rewarded advertisement and "Lose
// it" declines; from a lucky-spin milestone (spinReward set, mustUnlock false) only "Claim" shows.
// [Coin, amount] shows "+amount"; the screen never pays coins itself. Any button closes it; one
// answer per opening.
class RewardGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    // True while a milestone reward is shown; the claim clears it.
    static inline bool IsSpinReward = false;

    void OnClickGetIt();
    void OnClickLoseIt();

    const std::shared_ptr<ShopDataTavrin>& CurrentData() const { return currentData; }
    bool MustUnlock() const { return mustUnlock; }

    engine::ui::Image* rewardIcon = nullptr;
    engine::ui::Text* rewardText = nullptr;
    engine::GameObject* coinGroup = nullptr;
    engine::ui::Button* getItButton = nullptr;
    engine::ui::Button* loseItButton = nullptr;
    engine::ui::Button* claimButton = nullptr;

protected:
    void SetUp() override;
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    std::shared_ptr<ShopDataTavrin> currentData;
    bool mustUnlock = false;
    int32_t coinReward = 0;
    bool answered = false;
};
