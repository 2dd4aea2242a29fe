/*
 * Fills, opens and pays one box of the prize board. SetUpBox settles the contents in advance, a
 * cosmetic in shopData or an amount in coinQualtity, and Open only reveals and pays them. A click
 * is passed on to OnClickBox, where the board checks its keys before it calls Open.
 */
#include "game/Scripts/GUI/PrizeBoxTavrin.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/PrizeBoardControllerTavrin.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"

int PrizeBoxTavrin::CoinsFor(int r)
{
    int sum = 0;
    for (size_t i = 0; i < randPercents.size(); ++i) {
        // Each weight covers the band after the ones before it: r = 450 passes [0, 200) and [200,
        // 400) and falls in [400, 600), which gives 133. The last band, [980, 1000), gives 999.
        if (sum <= r && r < sum + randPercents[i]) return coinReceives[i];
        sum += randPercents[i];
    }
    return coinReceives.front();
}

void PrizeBoxTavrin::Start()
{
    if (mainButton)
        mainButton->onClick.Add(this, [this] {
            if (OnClickBox) OnClickBox(*this);
        });
}

void PrizeBoxTavrin::SetUpBox()
{
    // Brings the icons back to full strength after the board's flash has left them at two thirds.
    if (PrizeBoardControllerTavrin* board = PrizeBoardControllerTavrin::Ins()) board->DrawIcons(1.f);
    opened_ = false;
    if (mainButton) mainButton->SetInteractable(true);
    if (box) box->SetActive(true);
    if (coinGroup) coinGroup->SetActive(true);
    if (skinIcon) skinIcon->gameObject().SetActive(false);
    if (onLight) onLight->SetActive(false);
    // Open takes a set shopData to mean a skin, so one left from the last round would make an
    // ordinary box unlock it.
    shopData = nullptr;
    if (isSkinSlot) {
        DataManagerTavrin* data = DataManagerTavrin::Ins();
        shopData = data ? data->GetRandomBestPrizeLocked() : nullptr;
        PrizeGUITavrin* board = prizeGUI.Get();
        if (shopData) {
            coinQualtity = 0;
            if (coinGroup) coinGroup->SetActive(false);
            if (shopData->Avatar) {
                const engine::ui::Sprite avatar{shopData->Avatar->name, {0.f, 0.f}};
                // Only the name is replaced; the native size stays that of the sprite already on
                // the image.
                if (skinIcon) skinIcon->SetSprite({avatar.name, skinIcon->sprite().nativeSize});
                if (board && board->bestPrizeIcon)
                    board->bestPrizeIcon->SetSprite({avatar.name, board->bestPrizeIcon->sprite().nativeSize});
            }
            if (skinIcon) skinIcon->gameObject().SetActive(true);
            if (board && board->bestPrizeIcon) board->bestPrizeIcon->gameObject().SetActive(true);
            if (board && board->coinBestPrize) board->coinBestPrize->SetActive(false);
        } else {
            coinQualtity = kBestPrizeCoins;
            if (board && board->coinBestPrize) board->coinBestPrize->SetActive(true);
            if (board && board->bestPrizeIcon) board->bestPrizeIcon->gameObject().SetActive(false);
        }
    } else {
        coinQualtity = CoinsFor(engine::Random::Range(0, 1000));
    }
    if (coinText) coinText->SetText("+" + std::to_string(coinQualtity));
}

void PrizeBoxTavrin::Open()
{
    // A box pays once per round; SetUpBox clears the mark.
    if (opened_) return;
    opened_ = true;
    if (box) box->SetActive(false);
    if (onLight) onLight->SetActive(true);
    if (mainButton) mainButton->SetInteractable(false);
    DataManagerTavrin* data = DataManagerTavrin::Ins();
    if (!data) return;
    if (shopData) {
        data->UnLockSkin(shopData);
    } else {
        data->SetCoin(data->Coin() + coinQualtity);
    }
}
