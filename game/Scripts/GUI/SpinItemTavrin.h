#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/Scripts/Data/SpinRewardItemDataTavrin.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// One slot of the wheel: a cosmetic not owned yet shows its icon; coins, and a cosmetic already owned,
// show the coin amount the slot pays. Redrawn whenever the worn or owned cosmetics change.
class SpinItemTavrin : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    void SetUp(const SpinRewardItemDataTavrin& data);

    engine::Ref<engine::ui::Image> skinIcon;
    engine::Ref<engine::ui::Image> coinIcon;
    engine::Ref<engine::ui::Text> quantity;
    SpinRewardItemDataTavrin currentData;

private:
    void Draw();
};
