#pragma once

#include <array>
#include <cstdint>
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
class PrizeGUITavrin;
class ShopDataTavrin;

// One box of the prize board. An ordinary box hides coins drawn from a weighted table; the board's
// skin slot hides the best prize, a locked cosmetic (2000 coins when there is none to give).
class PrizeBoxTavrin : public engine::Behaviour {
public:
    // Weights in thousandths and the coins they give, drawn with one integer from 0 to 999.
    static constexpr std::array<int, 8> randPercents{200, 200, 200, 100, 100, 100, 80, 20};
    static constexpr std::array<int, 8> coinReceives{113, 123, 133, 213, 233, 313, 333, 999};
    static constexpr std::int32_t kBestPrizeCoins = 2000;
    // The amount for a draw r in [0, 1000); the first entry for anything outside.
    static int CoinsFor(int r);

    void Start() override;

    // Closes the box and fills it: the skin slot asks the data store for the best prize.
    void SetUpBox();
    // Shows what is inside and pays it.
    void Open();
    bool IsOpened() const { return opened_; }

    engine::Ref<engine::ui::Button> mainButton;
    engine::Ref<engine::GameObject> coinGroup;
    engine::Ref<engine::ui::Text> coinText;
    engine::Ref<engine::GameObject> box;
    engine::Ref<engine::GameObject> onLight;
    engine::Ref<engine::ui::Image> skinIcon;
    std::int32_t coinQualtity = 0;
    std::shared_ptr<ShopDataTavrin> shopData;
    engine::Ref<PrizeGUITavrin> prizeGUI;
    std::function<void(PrizeBoxTavrin&)> OnClickBox;
    bool isSkinSlot = false;

private:
    bool opened_ = false;
};
