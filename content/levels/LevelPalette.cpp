/*
 * Turns the colour names of a level into colours and back, and picks the light, floor and wall
 * look that goes with a floor name. Find, NameOf and Names all read the one table in Entries, so a
 * colour added there is known to the three at once. Theme keeps its own list, matched by the same
 * kind of name, and the two are not tied together: a new floor colour gets the first theme until
 * an entry is added there too. Both tables are built on first use and never change afterwards, so
 * references and views handed out stay valid.
 */
#include "content/levels/LevelPalette.h"

#include <utility>

#include "content/art/Palette.h"

namespace content {

namespace {

using Entry = std::pair<std::string_view, engine::Color>;

// The order of the entries matters: Names lists them in it, and NameOf answers with the first
// match. The keys are views of string literals, so they need no owner; a key made from a temporary
// string would dangle.
const std::vector<Entry>& Entries()
{
    // Floors stay mid-tone and walls a step darker, so light characters read against both.
    static const std::vector<Entry> entries = {
        {"floor", Palette::FloorLight},
        {"grass", {0.47f, 0.70f, 0.40f, 1.f}},
        {"wood_floor", {0.72f, 0.66f, 0.60f, 1.f}},
        {"concrete", {0.62f, 0.63f, 0.64f, 1.f}},
        {"tile", {0.74f, 0.78f, 0.84f, 1.f}},
        {"tile_mint", {0.66f, 0.82f, 0.78f, 1.f}},
        {"marble", {0.84f, 0.82f, 0.80f, 1.f}},
        {"stone_floor", {0.70f, 0.66f, 0.60f, 1.f}},
        {"wall", Palette::WallBrick},
        {"brick", {0.66f, 0.34f, 0.28f, 1.f}},
        {"wood", Palette::CrateWood},
        {"shelf", Palette::CrateDark},
        {"stone", Palette::Grey},
        {"steel", {0.58f, 0.64f, 0.72f, 1.f}},
        {"hedge", {0.18f, 0.52f, 0.26f, 1.f}},
        {"glass", {0.62f, 0.86f, 0.95f, 1.f}},
        {"white", Palette::GhostWhite},
        {"red", Palette::Red},
        {"yellow", Palette::Yellow},
        {"gold", Palette::Gold},
        {"green", Palette::Green},
        {"teal", Palette::Teal},
        {"blue", Palette::Blue},
        {"purple", Palette::Purple},
        {"pink", Palette::Pink},
    };
    return entries;
}

}  // namespace

std::optional<engine::Color> LevelPalette::Find(std::string_view name)
{
    // A plain scan with an exact, case-sensitive compare: "hedge" is found, "Hedge" is not. The
    // colour goes out as a copy.
    for (const auto& [key, color] : Entries())
        if (key == name) return color;
    return std::nullopt;
}

// Works only for a colour passed on unchanged from the table, since the floats are compared for
// equality: a shaded or rounded one finds no name. Two names given the same colour could not be
// told apart, and the earlier one would win.
std::optional<std::string_view> LevelPalette::NameOf(engine::Color color)
{
    for (const auto& [key, value] : Entries())
        if (value == color) return key;
    return std::nullopt;
}

// Each entry sets only what differs from the defaults in LevelTheme, so changing a default there
// changes every theme that leaves the field out. For example "tile" names no floorPattern and gets
// Tiles, and only "grass" replaces the PaintedWall pattern. Designated initialisers must follow
// the order in which the fields are declared.
const LevelTheme& LevelPalette::Theme(std::string_view floorName)
{
    using engine::Color;
    // Warm sun and cool sky outdoors; indoor themes get a softer, whiter light and brighter ambient.
    static const LevelTheme themes[] = {
        {.name = "floor"},
        {
            .name = "grass",
            .sun = Color{1.f, 0.93f, 0.80f, 1.f},
            .sky = Color{0.55f, 0.78f, 0.98f, 1.f},
            .skyAmbient = Color{0.46f, 0.54f, 0.66f, 1.f},
            .groundAmbient = Color{0.28f, 0.32f, 0.22f, 1.f},
            .surroundings = Color{0.36f, 0.60f, 0.32f, 1.f},
            .floorPattern = SurfacePattern::Lawn,
            .floorScale = 2.f,
            .floorSecond = Color{0.42f, 0.66f, 0.36f, 1.f},
            .wall = Color{0.78f, 0.46f, 0.36f, 1.f},
            .wallPattern = SurfacePattern::Bricks,
            .wallSecond = Color{0.86f, 0.80f, 0.72f, 1.f},
        },
        {
            .name = "wood_floor",
            .sun = Color{1.f, 0.90f, 0.76f, 1.f},
            .sky = Color{0.60f, 0.78f, 0.94f, 1.f},
            .skyAmbient = Color{0.52f, 0.46f, 0.42f, 1.f},
            .groundAmbient = Color{0.32f, 0.26f, 0.22f, 1.f},
            .surroundings = Color{0.45f, 0.62f, 0.36f, 1.f},
            .floorPattern = SurfacePattern::Planks,
            .floorScale = 0.32f,
            .floorSecond = Color{0.80f, 0.62f, 0.44f, 0.6f},
            .wall = Color{0.94f, 0.86f, 0.74f, 1.f},
            .wallSecond = Color{0.62f, 0.42f, 0.30f, 1.f},
        },
        {
            .name = "concrete",
            .sun = Color{0.95f, 0.96f, 1.f, 1.f},
            .sky = Color{0.70f, 0.76f, 0.82f, 1.f},
            .skyAmbient = Color{0.44f, 0.47f, 0.52f, 1.f},
            .groundAmbient = Color{0.28f, 0.28f, 0.30f, 1.f},
            .surroundings = Color{0.50f, 0.52f, 0.54f, 1.f},
            .floorPattern = SurfacePattern::Slabs,
            .floorScale = 3.f,
            .floorSecond = Color{0.58f, 0.59f, 0.60f, 0.7f},
            .wall = Color{0.64f, 0.70f, 0.76f, 1.f},
            .wallSecond = Color{0.95f, 0.75f, 0.20f, 1.f},  // a yellow safety band
        },
        {
            .name = "tile",
            .sun = Color{1.f, 0.96f, 0.86f, 1.f},
            .sky = Color{0.62f, 0.80f, 0.96f, 1.f},
            .floorScale = 1.f,
            .floorSecond = Color{0.86f, 0.88f, 0.92f, 0.8f},
            .wall = Color{0.98f, 0.88f, 0.62f, 1.f},
            .wallSecond = Color{0.30f, 0.50f, 0.78f, 1.f},
        },
        {
            .name = "tile_mint",
            .sun = Color{0.96f, 1.f, 0.98f, 1.f},
            .sky = Color{0.74f, 0.90f, 0.92f, 1.f},
            .skyAmbient = Color{0.50f, 0.56f, 0.58f, 1.f},
            .floorScale = 0.8f,
            .floorSecond = Color{0.90f, 0.96f, 0.94f, 0.7f},
            .wall = Color{0.92f, 0.97f, 0.96f, 1.f},
            .wallSecond = Color{0.20f, 0.62f, 0.62f, 1.f},
        },
        {
            .name = "marble",
            .sun = Color{1.f, 0.95f, 0.88f, 1.f},
            .sky = Color{0.85f, 0.78f, 0.92f, 1.f},
            .skyAmbient = Color{0.52f, 0.50f, 0.56f, 1.f},
            .floorScale = 2.f,
            .floorSecond = Color{0.62f, 0.58f, 0.56f, 0.8f},
            .wall = Color{0.96f, 0.90f, 0.84f, 1.f},
            .wallSecond = Color{0.55f, 0.35f, 0.55f, 1.f},
        },
        {
            .name = "stone_floor",
            .sun = Color{1.f, 0.90f, 0.74f, 1.f},
            .sky = Color{0.70f, 0.76f, 0.90f, 1.f},
            .skyAmbient = Color{0.50f, 0.46f, 0.42f, 1.f},
            .groundAmbient = Color{0.30f, 0.25f, 0.20f, 1.f},
            .floorPattern = SurfacePattern::Slabs,
            .floorScale = 1.5f,
            .floorSecond = Color{0.62f, 0.56f, 0.50f, 0.8f},
            .wall = Color{0.74f, 0.22f, 0.24f, 1.f},  // gallery red
            .wallSecond = Color{0.85f, 0.70f, 0.40f, 1.f},
        },
    };
    for (const LevelTheme& theme : themes)
        if (theme.name == floorName) return theme;
    // The first entry doubles as the fallback, so "floor" has to stay at the front. Palette names
    // without a theme, such as "brick", end here too; the returned theme's name is then "floor",
    // not the one asked for.
    return themes[0];
}

const std::vector<std::string_view>& LevelPalette::Names()
{
    // The lambda runs once, on the first call; later calls return the same vector.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& entry : Entries()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

}  // namespace content
