#pragma once

#include <memory>

#include "game/Scripts/Data/ShopDataTavrin.h"
#include "game/Scripts/Data/TextureRef.h"

// A skin: its texture becomes the main texture of a hider's body and arms and of the shop preview.
class SkinDataTavrin : public ShopDataTavrin {
public:
    SkinDataTavrin() { Type = InventoryType::Skin; }

    // Never null once loaded.
    std::shared_ptr<TextureRef> Texture;
};
