/*
 * Builds the prize board: a card with the best prize, a row of keys, nine boxes and two buttons.
 * BuildPrize creates the board component first, because AddBox links in both directions: the box
 * gets a pointer to the board and the board gets the box in its list. The first box is of the
 * controller type, and the key icons are attached to it rather than to the board.
 */
#include "content/screens/PrizeScreen.h"

#include <string>

#include "content/screens/ScreenKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GUI/PrizeBoardControllerTavrin.h"
#include "game/Scripts/GUI/PrizeBoxTavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"

namespace content::screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::ui::RectTransform;

// Side of a square box. The grid's size and the contents of a box are derived from it, but the gap
// of 30 is written out in AddBox and as 60 in BuildPrize.
constexpr float kBox = 250.f;

// Works for any component type that has the box fields used below and whose pointer boxs accepts.
// The box is returned so that the caller can fill in what is special to its type.
template <class Box>
Box& AddBox(RectTransform& grid, PrizeGUITavrin& board, int index)
{
    // Column and row come from the index, shifted by one so that index 4 lands in the centre.
    // Index 0 gives (-280, 280) and index 5 gives (280, 0), as the step is 250 + 30.
    const Vector2 at{(static_cast<float>(index % 3) - 1.f) * (kBox + 30.f),
                     (1.f - static_cast<float>(index / 3)) * (kBox + 30.f)};
    RectTransform& rect = Element("Box" + std::to_string(index + 1), grid, {0.5f, 0.5f}, at, {kBox, kBox});
    AddImage(rect, "UI/RoundedRect", Color(0.93f, 0.95f, 1.f, 1.f));
    auto& box = rect.gameObject().AddComponent<Box>();
    box.mainButton = &rect.gameObject().AddComponent<engine::ui::Button>();
    RectTransform& light = Element("Light", rect, {0.5f, 0.5f}, {0.f, 0.f}, {kBox, kBox});
    // The inner pictures do not take raycasts, so a tap on the light, coin, skin or closed box
    // goes to the box's own button.
    AddImage(light, "UI/Circle", Color(1.f, 0.9f, 0.4f, 0.7f), false);
    box.onLight = &light.gameObject();
    RectTransform& closed = Element("Box", rect, {0.5f, 0.5f}, {0.f, 0.f}, {kBox - 20.f, kBox - 20.f});
    AddImage(closed, "UI/ButtonPurple", Color(1.f), false);
    Label(closed, "?", 140, {0.5f, 0.5f}, {0.f, 8.f}, {kBox, kBox});
    box.box = &closed.gameObject();
    // The coin group and the skin icon share the middle of the box, so the box component has to
    // show one or the other.
    RectTransform& coins = Element("CoinGroup", rect, {0.5f, 0.5f}, {0.f, 0.f}, {kBox, kBox});
    AddImage(Element("Coin", coins, {0.5f, 0.5f}, {0.f, 30.f}, {110.f, 110.f}), "UI/Coin", Color(1.f), false);
    engine::ui::Text& amount = Label(coins, "+0", 56, {0.5f, 0.5f}, {0.f, -70.f}, {kBox, 80.f});
    amount.SetColor(kInk);
    box.coinText = &amount;
    box.coinGroup = &coins.gameObject();
    box.skinIcon = &AddImage(Element("SkinIcon", rect, {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f}), "UI/Ghost",
                             Color(1.f), false);
    // The closed box covers what is inside until it is opened.
    closed.SetAsLastSibling();
    box.prizeGUI = &board;
    // Boxes are appended in call order, so the position in boxs equals the index as long as the
    // calls run from 0 to 8.
    board.boxs.emplace_back(&box);
    return box;
}

}  // namespace

void BuildPrize(GameObject& object)
{
    auto& board = Root<PrizeGUITavrin>(object);
    RectTransform& root = Rect(object);
    Backdrop(root, 0.7f);
    // Created between the backdrop and the card, so the glow lies over the shade but behind the
    // card. It starts inactive and is reached through glowLight.
    RectTransform& glow = Area("Glow", root, {0.f, 0.f}, {1.f, 1.f});
    board.glowLight = &AddImage(glow, nullptr, Color(1.f, 0.95f, 0.6f, 1.f), false);
    glow.gameObject().SetActive(false);
    RectTransform& card = Card(root, {1000.f, 1500.f}, {0.f, 0.f});
    Caption(card, "Best prize", 90, {0.5f, 1.f}, {0.f, -100.f}, {900.f, 130.f});
    board.bestPrizeIcon = &AddImage(Element("BestPrize", card, {0.5f, 1.f}, {0.f, -260.f}, {190.f, 190.f}),
                                    "UI/Ghost", Color(1.f), false);
    // Occupies the same spot as the best prize icon: one stands for a skin and the other for
    // coins, and the board holds a reference to each.
    RectTransform& bestCoins = Element("CoinBestPrize", card, {0.5f, 1.f}, {0.f, -260.f}, {300.f, 190.f});
    AddImage(Element("Coin", bestCoins, {0.5f, 0.5f}, {-70.f, 0.f}, {140.f, 140.f}), "UI/Coin", Color(1.f),
             false);
    Caption(bestCoins, "2000", 64, {0.5f, 0.5f}, {80.f, 0.f}, {200.f, 100.f});
    board.coinBestPrize = &bestCoins.gameObject();

    // Below the key row, above the two buttons.
    RectTransform& grid =
        Element("Boxes", card, {0.5f, 0.5f}, {0.f, -125.f}, {3.f * kBox + 60.f, 3.f * kBox + 60.f});
    // Slot 0 must be added before the loop to stay first in boxs, and its reference is kept for
    // the key icons.
    auto& controller = AddBox<PrizeBoardControllerTavrin>(grid, board, 0);
    for (int i = 1; i < 9; ++i) AddBox<PrizeBoxTavrin>(grid, board, i);
    // The row spans 355 to 455 below the card's top. The grid is 810 high and centred 875 below
    // the top, so it starts at 470, and moving either by more than 15 towards the other makes them
    // overlap.
    RectTransform& keys = Element("Keys", card, {0.5f, 1.f}, {0.f, -405.f}, {400.f, 100.f});
    for (int i = 0; i < 3; ++i) {
        RectTransform& key =
            Element("Key" + std::to_string(i + 1), keys, {0.5f, 0.5f}, {(i - 1) * 120.f, 0.f}, {96.f, 96.f});
        controller.boxIcons.emplace_back(&AddImage(key, "UI/Key", Color(1.f), false));
    }
    board.doneButton = &MakeButton("DoneButton", card, {0.5f, 0.f}, {-220.f, 120.f}, {400.f, 150.f}, "Done",
                                   "UI/ButtonGreen");
    board.moreKeyButton = &MakeButton("MoreKeyButton", card, {0.5f, 0.f}, {220.f, 120.f}, {400.f, 150.f},
                                      "+3 keys (ad)", "UI/ButtonBlue", 52);
}

}  // namespace content::screens
