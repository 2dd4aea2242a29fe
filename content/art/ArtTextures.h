#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace content {

// Flat colours of the shared prop texture: props, hats, pets and weapons colour each part by pointing
// its uvs at one cell, so they all draw with one texture and one material.
enum class PropTint : int {
    White,
    Ink,
    Red,
    Orange,
    Yellow,
    Gold,
    GoldDark,
    Green,
    Mint,
    Teal,
    Blue,
    Navy,
    Purple,
    Pink,
    Brown,
    Grey,
    Steel,
    Skin,
    Ghost,
    Pumpkin,
    Reaper,
    EyeGlow,
    Wood,
    WoodDark,
    Count
};

// The look of one ghost variant.
enum class GhostStyle { Classic, Pumpkin, Reaper };

// Texture regions of a body atlas as (uMin, vMin, uMax, vMax).
struct AtlasRegion {
    float uMin, vMin, uMax, vMax;
};

// Textures generated from colour patterns. Every call builds a new texture.
class ArtTextures {
public:
    // Human skin atlas (128 x 128): clothes pattern below, a band of bare skin, the head with its face
    // on top (the face looks along +Z, which is u = 0.25 of a MeshFactory sphere).
    static constexpr AtlasRegion kClothes{0.f, 0.f, 1.f, 0.70f};
    static constexpr AtlasRegion kBareSkin{0.f, 0.71f, 1.f, 0.74f};
    static constexpr AtlasRegion kHead{0.f, 0.75f, 1.f, 1.f};
    // Ghost atlas: the body capsule uses the whole texture; this spot is plain body colour (arms).
    static constexpr AtlasRegion kGhostPlain{0.62f, 0.20f, 0.88f, 0.40f};

    // The skin names of the catalogue, in its order of rarity.
    static const std::vector<std::string>& SkinNames();
    // The skin atlas for a catalogue skin (stripes, checks, dots, gradients...); an unknown name
    // gets a plain grey outfit.
    static std::shared_ptr<engine::Texture> Skin(const std::string& name);
    // The outfit's main colour, for icons.
    static engine::Color SkinColor(const std::string& name);

    static std::shared_ptr<engine::Texture> Ghost(GhostStyle style);

    static std::shared_ptr<engine::Texture> Props();
    static engine::Color TintColor(PropTint tint);
    // The uv of the centre of the tint's cell in Props().
    static engine::Vector2 TintUV(PropTint tint);

    static std::shared_ptr<engine::Texture> Floor();   // two-tone tiles, meant to repeat
    static std::shared_ptr<engine::Texture> Bricks();  // walls
    static std::shared_ptr<engine::Texture> Crate();   // boxes, on each face
};

}  // namespace content
