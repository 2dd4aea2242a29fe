#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/Scripts/GUI/PrizeBoxTavrin.h"

namespace engine::ui {
class Image;
}

// The box of the board that also chooses the board's skin slot, reachable as Ins() while it exists.
class PrizeBoardControllerTavrin : public PrizeBoxTavrin {
public:
    static PrizeBoardControllerTavrin* Ins() { return instance_; }

    void Awake() override;
    void OnDestroy() override;

    // Makes one box, drawn uniformly, the skin slot and every other box an ordinary one.
    void GeneratePrize();
    // The board's indicator icons, white at this alpha.
    void DrawIcons(float alpha);

    std::vector<engine::Ref<engine::ui::Image>> boxIcons;

private:
    static inline PrizeBoardControllerTavrin* instance_ = nullptr;
};
