/*
 * Picks the box that holds the skin prize and tints the board's indicator icons. GeneratePrize
 * only sets flags, so it has to run before the boxes' SetUpBox, which reads them.
 */
#include "game/Scripts/GUI/PrizeBoardControllerTavrin.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GUI/PrizeGUITavrin.h"

void PrizeBoardControllerTavrin::Awake()
{
    instance_ = this;
}

void PrizeBoardControllerTavrin::OnDestroy()
{
    // If another board has registered since, its pointer must survive the end of this one.
    if (instance_ == this) instance_ = nullptr;
}

void PrizeBoardControllerTavrin::GeneratePrize()
{
    PrizeGUITavrin* board = prizeGUI.Get();
    if (!board || board->boxs.empty()) return;
    const int skinSlot = engine::Random::Range(0, static_cast<int>(board->boxs.size()));
    engine::Log::Info("Prize board skin slot: " + std::to_string(skinSlot));
    for (int i = 0; i < static_cast<int>(board->boxs.size()); ++i) {
        // Written for every box, so the flag of the previous round is cleared too.
        if (PrizeBoxTavrin* box = board->boxs[i].Get()) box->isSkinSlot = i == skinSlot;
    }
}

void PrizeBoardControllerTavrin::DrawIcons(float alpha)
{
    for (const auto& icon : boxIcons) {
        if (icon) icon->SetColor(engine::Color(1.f, 1.f, 1.f, alpha));
    }
}
