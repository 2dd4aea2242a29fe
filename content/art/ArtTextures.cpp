/*
 * Computes the textures of characters, props and surroundings from formulas instead of loading
 * images. Skins, ghosts, floor, bricks and crate each supply a function from (u, v) to a colour,
 * and one shared painter samples it into pixels when they are needed, smoothing the edges. The
 * prop texture works differently: it is a small grid of flat colours filled at once, and meshes
 * pick a colour by pointing their uvs at a cell. Its filler and the uv lookup share the same grid
 * constants and have to agree on the numbering of cells.
 */
#include "content/art/ArtTextures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "content/art/Palette.h"
#include "content/art/ShapeCanvas.h"

namespace content {

using engine::Color;
using engine::Vector2;

namespace {

// 8 x 3 gives 24 cells, exactly one for each tint in TintColor's table. A 25th tint would have
// index 24 and land in row 3, outside the grid, so it needs another row here.
constexpr int kPropColumns = 8;
constexpr int kPropRows = 3;
// Texels along each side of a cell, which makes the whole texture 32 x 12.
constexpr int kPropCell = 4;

// How an outfit spreads its two colours; PatternAt holds the formula for each.
enum class Pattern { Stripes, Checks, Dots, Gradient, Diamonds, Split };

struct SkinLook {
    const char* name;
    Pattern pattern;
    // Also stands for the whole outfit: SkinColor returns it for icons.
    Color primary;
    // The accent: the dots, diamonds and odd stripes, the trousers of Split and the lower end of
    // Gradient.
    Color secondary;
};

// SkinNames lists the outfits in this order. Names have to be unique, since FindSkin stops at the
// first match.
const SkinLook kSkins[] = {
    {"Aang", Pattern::Split, Color(1.00f, 0.62f, 0.15f, 1.f), Color(1.00f, 0.90f, 0.55f, 1.f)},
    {"Ember", Pattern::Gradient, Color(0.95f, 0.20f, 0.15f, 1.f), Color(1.00f, 0.80f, 0.20f, 1.f)},
    {"Frost", Pattern::Diamonds, Color(0.55f, 0.85f, 1.00f, 1.f), Color(1.00f, 1.00f, 1.00f, 1.f)},
    {"Pixel", Pattern::Checks, Color(0.30f, 0.80f, 0.38f, 1.f), Color(0.12f, 0.18f, 0.38f, 1.f)},
    {"Nova", Pattern::Dots, Color(0.45f, 0.25f, 0.85f, 1.f), Color(1.00f, 0.90f, 0.30f, 1.f)},
    {"Shadow", Pattern::Gradient, Color(0.12f, 0.12f, 0.18f, 1.f), Color(0.45f, 0.35f, 0.70f, 1.f)},
    {"Coral", Pattern::Stripes, Color(1.00f, 0.50f, 0.50f, 1.f), Color(1.00f, 0.92f, 0.85f, 1.f)},
    {"Jester", Pattern::Diamonds, Color(0.90f, 0.20f, 0.45f, 1.f), Color(1.00f, 0.85f, 0.20f, 1.f)},
    {"Mecha", Pattern::Checks, Color(0.70f, 0.75f, 0.82f, 1.f), Color(0.20f, 0.50f, 0.95f, 1.f)},
    {"Ronin", Pattern::Stripes, Color(0.15f, 0.22f, 0.45f, 1.f), Color(0.93f, 0.26f, 0.30f, 1.f)},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown name.
const SkinLook* FindSkin(const std::string& name)
{
    for (const SkinLook& look : kSkins)
        if (name == look.name) return &look;
    return nullptr;
}

// The outfit pattern at (u, v) of the clothes region, both 0..1.
Color PatternAt(const SkinLook& look, float u, float v)
{
    switch (look.pattern) {
        // Fourteen bands from bottom to top, odd ones in the secondary colour: v = 0.1 gives 1.4,
        // band 1, secondary.
        case Pattern::Stripes: return static_cast<int>(v * 14.f) % 2 ? look.secondary : look.primary;
        // 16 columns by 12 rows. The even number of columns lets the checks carry on across the
        // seam where u = 1 meets u = 0.
        case Pattern::Checks:
            return (static_cast<int>(u * 16.f) + static_cast<int>(v * 12.f)) % 2 ? look.secondary
                                                                                 : look.primary;
        case Pattern::Dots: {
            // The position within a cell, measured from its middle, so each coordinate runs from
            // -0.5 to 0.5.
            const Vector2 cell(std::fmod(u * 16.f, 1.f) - 0.5f, std::fmod(v * 12.f, 1.f) - 0.5f);
            return glm::length(cell) < 0.28f ? look.secondary : look.primary;
        }
        // Starts at the secondary colour at v = 0 and is fully primary from v = 1 / 1.2, about
        // 0.83, upwards.
        case Pattern::Gradient: return glm::mix(look.secondary, look.primary, std::clamp(v * 1.2f, 0.f, 1.f));
        case Pattern::Diamonds: {
            const float a = std::fmod(u * 12.f, 1.f) - 0.5f, b = std::fmod(v * 8.f, 1.f) - 0.5f;
            // The sum of the two distances is constant along a diamond's edge; 0.35 makes it 0.7
            // of a cell from tip to tip.
            return std::abs(a) + std::abs(b) < 0.35f ? look.secondary : look.primary;
        }
        case Pattern::Split: return v < 0.45f ? look.secondary : look.primary;  // trousers and shirt
    }
    return look.primary;
}

// Whether two samples of a texel differ by more than a smooth shading (a rib, a gradient) would.
bool Differ(Color a, Color b)
{
    const Color d = glm::abs(a - b);
    // The largest difference of any channel counts, alpha included. 0.04 is about 10 steps out of
    // 255.
    return std::max({d.r, d.g, d.b, d.a}) > 0.04f;
}

// Painted when first drawn or read: a headless run never pays for a skin it does not show. A texel
// whose corners and centre agree takes that colour; the others (the edges of eyes, mouths, stripes)
// average 4 x 4 samples, so a face seen close up shows smooth edges rather than steps, for about
// twice the painting time of one sample a texel.
std::shared_ptr<engine::Texture> Paint(int size, const std::string& name,
                                       std::function<Color(float u, float v)> colorAt)
{
    auto texture = std::make_shared<engine::Texture>(size, size, name);
    // Runs after Paint has returned, so the size and the colour function are stored in the lambda.
    // For the same reason a `colorAt` must not refer to locals of its caller.
    texture->SetPixelSource([size, colorAt = std::move(colorAt)] {
        const float texel = 1.f / static_cast<float>(size);
        // Neighbouring texels share corners, so there is one more corner than texels along each
        // side. At size 128 that is 129 x 129 corners plus 128 x 128 centres, close to two samples
        // a texel. Corners on the far edges are sampled at exactly 1, so `colorAt` has to accept 0
        // to 1 inclusive.
        const size_t row = static_cast<size_t>(size) + 1;
        std::vector<Color> corners(row * row);
        for (int y = 0; y <= size; ++y)
            for (int x = 0; x <= size; ++x)
                corners[static_cast<size_t>(y) * row + x] = colorAt(x * texel, y * texel);
        std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const size_t at = static_cast<size_t>(y) * row + x;
                Color c = colorAt((x + 0.5f) * texel, (y + 0.5f) * texel);
                // A detail so small that it misses all four corners and the centre is not noticed
                // here and does not appear in the texture.
                if (Differ(c, corners[at]) || Differ(c, corners[at + 1]) || Differ(c, corners[at + row]) ||
                    Differ(c, corners[at + row + 1])) {
                    // Starts the sum afresh: the 16 samples replace the centre one, at 0.125,
                    // 0.375, 0.625 and 0.875 of the texel in each direction.
                    c = Color(0.f);
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx)
                            c +=
                                colorAt((x + (sx + 0.5f) * 0.25f) * texel, (y + (sy + 0.5f) * 0.25f) * texel);
                    c *= 1.f / 16.f;
                }
                // Pattern formulas may overshoot 1, as Crate's lightened gaps can in alpha, and a
                // value beyond 255 would not fit a byte.
                c = glm::clamp(c, Color(0.f), Color(1.f));
                for (int k = 0; k < 4; ++k)
                    rgba[(static_cast<size_t>(y) * size + x) * 4 + k] =
                        static_cast<uint8_t>(std::lround(c[k] * 255.f));
            }
        }
        return rgba;
    });
    return texture;
}

// Eyes, cheeks and a smile around u = 0.25 of a sphere-mapped head; `v` is the head's own 0..1.
Color FaceAt(float u, float v, Color skin)
{
    // A u unit is twice as long on the surface as a v unit (around versus pole to pole).
    auto dist = [](float du, float dv) { return std::sqrt(du * du * 4.f + dv * dv); };
    for (float side : {-1.f, 1.f}) {
        // Eyes sit at u = 0.215 and 0.285. The radius of 0.045 is in v units, so each eye is 0.045
        // wide in u and 0.09 high in v.
        if (dist(u - (0.25f + side * 0.035f), v - 0.56f) < 0.045f) return Palette::Ink;
        if (dist(u - (0.25f + side * 0.07f), v - 0.46f) < 0.035f) return glm::mix(skin, Palette::Blush, 0.6f);
    }
    const float smile = dist(u - 0.25f, v - 0.47f);
    // A ring between 0.04 and 0.065 around v = 0.47, of which only the part below 0.45 is kept: an
    // arc curving upwards at its ends.
    if (smile < 0.065f && smile > 0.04f && v < 0.45f) return Palette::Ink;
    return skin;
}

}  // namespace

const std::vector<std::string>& ArtTextures::SkinNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const SkinLook& look : kSkins) out.emplace_back(look.name);
        return out;
    }();
    return names;
}

// Grey for an unknown name, the same grey that Skin uses for the shirt, so an icon and its model
// still match.
engine::Color ArtTextures::SkinColor(const std::string& name)
{
    const SkinLook* look = FindSkin(name);
    return look ? look->primary : Palette::Grey;
}

std::shared_ptr<engine::Texture> ArtTextures::Skin(const std::string& name)
{
    // The outfit for an unknown name: grey above, navy trousers. The texture still carries the
    // name that was asked for.
    static const SkinLook kPlain{"", Pattern::Split, Palette::Grey, Palette::Navy};
    const SkinLook* found = FindSkin(name);
    const SkinLook look = found ? *found : kPlain;
    return Paint(128, "Skins/" + name, [look](float u, float v) {
        // Stretches the clothes region to 0..1 for PatternAt. This takes the region to start at v
        // = 0; whatever lies between it and the head is bare skin.
        if (v < kClothes.vMax) return PatternAt(look, u, v / kClothes.vMax);
        if (v < kHead.vMin) return Palette::SkinTone;
        // Turns v into the head's own 0..1, as FaceAt expects.
        return FaceAt(u, (v - kHead.vMin) / (kHead.vMax - kHead.vMin), Palette::SkinTone);
    });
}

std::shared_ptr<engine::Texture> ArtTextures::Ghost(GhostStyle style)
{
    // Indexed by the value of the style, so the order has to follow GhostStyle and a new style
    // needs a name here.
    const char* names[] = {"Ghosts/Classic", "Ghosts/Pumpkin", "Ghosts/Reaper"};
    return Paint(128, names[static_cast<int>(style)], [style](float u, float v) {
        auto dist = [](float du, float dv) { return std::sqrt(du * du * 4.f + dv * dv); };
        Color body = Palette::GhostWhite;
        Color eye = Palette::Ink;
        if (style == GhostStyle::Pumpkin) {
            // Ribs around the body, a brown stalk at the crown.
            const float rib = 0.5f + 0.5f * std::cos(u * 2.f * 3.14159265f * 8.f);
            // Eight ribs around the body, each blending in at most 35% of the darker orange.
            body = glm::mix(Palette::PumpkinOrange, Palette::Orange * 0.8f, rib * 0.35f);
            // Multiplying a colour by 0.8 scales its alpha too, so the blend has to be made opaque
            // again.
            body.a = 1.f;
            if (v > 0.96f) return Palette::Brown;
            eye = Color(1.f, 0.95f, 0.4f, 1.f);
            // Triangle eyes and a zigzag grin, carved and lit from inside.
            for (float side : {-1.f, 1.f}) {
                // Doubling du brings it to the scale of dv. The triangle has its tip at dv = 0.035
                // and narrows by as much as it rises, so its base at -0.035 is 0.07 wide to either
                // side.
                const float du = std::abs(u - (0.25f + side * 0.045f)) * 2.f, dv = v - 0.63f;
                if (dv > -0.035f && dv < 0.035f - du * 1.0f && du < 0.07f) return Palette::Ink;
            }
            // The cosine moves the line up and down by 0.01 and repeats every 0.021 in u, giving
            // nearly six teeth across the mouth's width of 0.12.
            const float du = u - 0.25f, dv = v - 0.565f;
            if (std::abs(du) < 0.06f && std::abs(dv + 0.01f * std::cos(du * 300.f)) < 0.014f)
                return Palette::Ink;
            return body;
        }
        if (style == GhostStyle::Reaper) {
            body = Palette::ReaperViolet;
            // A dark hood opening with two glowing eyes.
            if (dist(u - 0.25f, v - 0.62f) < 0.12f) {
                // Eyes are looked for only inside the hood, ahead of the dark fill that covers the
                // rest of it.
                for (float side : {-1.f, 1.f})
                    if (dist(u - (0.25f + side * 0.03f), v - 0.63f) < 0.025f) return Palette::EyeGlow;
                return Palette::Ink;
            }
            const float hem = std::fmod(v * 20.f, 1.f);
            // Darkens thin bands below v = 0.25, one every 0.05. The added 0.2 gives back the
            // alpha that the factor 0.8 takes from an opaque body.
            return v < 0.25f && hem < 0.15f ? body * 0.8f + Color(0, 0, 0, 0.2f) : body;
        }
        for (float side : {-1.f, 1.f}) {
            if (dist(u - (0.25f + side * 0.04f), v - 0.64f) < 0.04f) {
                // A white glint keeps the eyes lively at phone size.
                if (dist(u - (0.25f + side * 0.04f) + 0.008f, v - 0.655f) < 0.012f) return Palette::White;
                return eye;
            }
        }
        const float mouth = dist(u - 0.25f, v - 0.575f);
        if (mouth < 0.025f) return Palette::Ink;
        if (dist(u - 0.25f - 0.075f, v - 0.59f) < 0.02f || dist(u - 0.25f + 0.075f, v - 0.59f) < 0.02f)
            return glm::mix(body, Palette::Blush, 0.5f);
        return body;
    });
}

// The table follows the order of PropTint; the assertion checks its length but cannot notice two
// swapped entries.
engine::Color ArtTextures::TintColor(PropTint tint)
{
    static const Color kColors[] = {
        Palette::White,        Palette::Ink,      Palette::Red,        Palette::Orange,
        Palette::Yellow,       Palette::Gold,     Palette::GoldDark,   Palette::Green,
        Palette::Mint,         Palette::Teal,     Palette::Blue,       Palette::Navy,
        Palette::Purple,       Palette::Pink,     Palette::Brown,      Palette::Grey,
        Palette::Steel,        Palette::SkinTone, Palette::GhostWhite, Palette::PumpkinOrange,
        Palette::ReaperViolet, Palette::EyeGlow,  Palette::CrateWood,  Palette::CrateDark,
    };
    static_assert(std::size(kColors) == static_cast<size_t>(PropTint::Count));
    const int index = static_cast<int>(tint);
    // A value outside the enum gives white, and so does Count itself.
    return index >= 0 && index < static_cast<int>(PropTint::Count) ? kColors[index] : Palette::White;
}

engine::Vector2 ArtTextures::TintUV(PropTint tint)
{
    const int index = std::clamp(static_cast<int>(tint), 0, static_cast<int>(PropTint::Count) - 1);
    // Returns the middle of the tint's cell, away from its borders. Blue has index 10, so column 2
    // and row 1, which gives (2.5 / 8, 1.5 / 3) = (0.3125, 0.5).
    return Vector2((index % kPropColumns + 0.5f) / kPropColumns, (index / kPropColumns + 0.5f) / kPropRows);
}

// Fills its pixels at once, unlike the textures made by Paint, and makes a new texture on each
// call.
std::shared_ptr<engine::Texture> ArtTextures::Props()
{
    auto texture =
        std::make_shared<engine::Texture>(kPropColumns * kPropCell, kPropRows * kPropCell, "Props");
    for (int i = 0; i < static_cast<int>(PropTint::Count); ++i) {
        // The same split into column and row as in TintUV. Index 10 fills texels 8 to 11 across
        // and 4 to 7 up, whose middle, (10, 6) of 32 x 12, is the uv that TintUV returns.
        const int cx = i % kPropColumns, cy = i / kPropColumns;
        for (int y = 0; y < kPropCell; ++y)
            for (int x = 0; x < kPropCell; ++x)
                texture->SetPixel(cx * kPropCell + x, cy * kPropCell + y,
                                  TintColor(static_cast<PropTint>(i)));
    }
    // Cells are flat colours: no bleeding between neighbours.
    texture->SetFilterMode(engine::FilterMode::Point);
    texture->SetWrapMode(engine::WrapMode::Clamp);
    return texture;
}

std::shared_ptr<engine::Texture> ArtTextures::Floor()
{
    return Paint(64, "Floor", [](float u, float v) {
        // Two tiles each way, so opposite edges of the texture continue the chequer when it
        // repeats.
        const bool dark = (static_cast<int>(u * 2.f) + static_cast<int>(v * 2.f)) % 2;
        // Distance to the nearest border of the tile, in tile widths. The 0.03 below darkens a
        // thin joint along all four sides.
        const float edge = std::min({std::fmod(u * 2.f, 1.f), std::fmod(v * 2.f, 1.f),
                                     1.f - std::fmod(u * 2.f, 1.f), 1.f - std::fmod(v * 2.f, 1.f)});
        Color c = dark ? Palette::FloorDark : Palette::FloorLight;
        if (edge < 0.03f) c = c * 0.9f;
        c.a = 1.f;
        return c;
    });
}

std::shared_ptr<engine::Texture> ArtTextures::Bricks()
{
    return Paint(64, "Bricks", [](float u, float v) {
        const int row = static_cast<int>(v * 8.f);
        // Four bricks a row, with odd rows moved by half a brick so that the upright joints do not
        // line up.
        const float shifted = u * 4.f + (row % 2 ? 0.5f : 0.f);
        const float bu = std::fmod(shifted, 1.f), bv = std::fmod(v * 8.f, 1.f);
        // Bricks are 1/4 wide and 1/8 high, so 0.06 of the width and 0.12 of the height both come
        // to 0.015 and the joints are equally thick.
        if (bu < 0.06f || bv < 0.12f) return Palette::WallMortar;
        // A little variation per brick so a long wall does not look flat.
        const float shade =
            0.92f + 0.08f * std::sin(static_cast<float>(row) * 12.9898f + std::floor(shifted) * 78.233f);
        // The shade lies between 0.84 and 1 and depends only on the row and the brick's number, so
        // it is constant across a brick and the same on every run. It also scales alpha, which is
        // reset next.
        Color c = Palette::WallBrick * shade;
        c.a = 1.f;
        return c;
    });
}

std::shared_ptr<engine::Texture> ArtTextures::Crate()
{
    return Paint(64, "Crate", [](float u, float v) {
        // Distance to the nearest edge; the frame is tested first, so the brace ends against it.
        const float border = std::min({u, v, 1.f - u, 1.f - v});
        if (border < 0.1f) return Palette::CrateDark;
        // The diagonal brace.
        if (std::abs(u - v) < 0.08f) return Palette::CrateDark;
        // Five planks, each with a dark gap along the lowest 6% of its height.
        return std::fmod(v * 5.f, 1.f) < 0.06f ? Palette::CrateDark * 1.1f : Palette::CrateWood;
    });
}

}  // namespace content
