#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace content {

// Surface patterns the lit shader draws in world metres (the material's "_Pattern").
enum class SurfacePattern : int {
    None = 0,
    Tiles = 1,
    Planks = 2,
    Lawn = 3,
    PaintedWall = 4,
    Bricks = 5,
    Slabs = 6
};

// The look of one kind of map: its light and air, and how its floor and plain walls are drawn. Picked
// by the map's floor colour name, so every map of a kind shares it.
struct LevelTheme {
    std::string_view name;
    engine::Vector3 sunDirection{-0.4f, -1.f, 0.6f};  // the way the light travels
    engine::Color sun{1.f};
    engine::Color sky{0.53f, 0.75f, 0.93f, 1.f};  // background and distance fade
    engine::Color skyAmbient{0.45f, 0.48f, 0.55f, 1.f};
    engine::Color groundAmbient{0.30f, 0.28f, 0.26f, 1.f};
    engine::Color surroundings{0.36f, 0.58f, 0.33f, 1.f};  // the land around the map
    SurfacePattern floorPattern = SurfacePattern::Tiles;
    float floorScale = 1.f;                         // metres per tile, plank or stripe
    engine::Color floorSecond{1.f, 1.f, 1.f, 0.f};  // the alternate cells' colour; alpha: how much
    engine::Color wall{0.86f, 0.80f, 0.72f, 1.f};   // replaces the plain "wall" colour indoors
    SurfacePattern wallPattern = SurfacePattern::PaintedWall;
    engine::Color wallSecond{0.45f, 0.36f, 0.30f, 1.f};  // skirting or mortar
};

// The colours a level file may name for its floor and boxes ("wall", "hedge", "shelf"...): a small set
// so that every map keeps to the game's look and a typo is caught when the file is read.
class LevelPalette {
public:
    // The colour of a name, or nothing for an unknown name. Names are lower case.
    static std::optional<engine::Color> Find(std::string_view name);
    // Every known name, in a fixed order (for error messages and tests).
    static const std::vector<std::string_view>& Names();
    // The name whose colour this is exactly (colours of a level come from this palette), or nothing.
    static std::optional<std::string_view> NameOf(engine::Color color);
    // The theme of a floor colour name; an unknown name gets the plain indoor theme.
    static const LevelTheme& Theme(std::string_view floorName);
};

}  // namespace content
