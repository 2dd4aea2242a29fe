#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "game/DorskExtension/GUI/BaseGUI.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
class PrizeBoxTavrin;

// The prize board ("PrizeGUI", over home when the player holds 3 keys or more): opening it spends
// every stored key for 3 openings on 9 boxes; one box holds the best prize shown at the top. After
// the third opening the light flashes and a rewarded advertisement gives 3 more, until all 9 are open.
class PrizeGUITavrin : public DorskExtension::GUI::BaseGUI {
public:
    static constexpr std::int32_t keyReset = 3;

    void Start() override;
    void Update() override;
    bool OnBack() override;

    // A fresh board: a new skin slot, 3 openings, every box closed and filled again.
    void ResetBoard();
    std::int32_t KeyCount() const { return keyCount; }

    std::vector<engine::Ref<PrizeBoxTavrin>> boxs;
    engine::Ref<engine::ui::Button> doneButton;
    engine::Ref<engine::ui::Button> moreKeyButton;
    engine::Ref<engine::ui::Image> glowLight;
    engine::Ref<engine::ui::Image> bestPrizeIcon;
    engine::Ref<engine::GameObject> coinBestPrize;
    std::int32_t numOpen = 0;

protected:
    void OnOpen(const DorskExtension::GUI::GUIParams* initParams) override;

private:
    void OnClickBox(PrizeBoxTavrin& box);
    void OnClickMoreKey();
    void Flash();

    std::int32_t keyCount = keyReset;
};
