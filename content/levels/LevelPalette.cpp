#include "content/levels/LevelPalette.h"

#include <utility>

#include "content/art/Palette.h"

namespace content {

namespace {

using Entry = std::pair<std::string_view, engine::Color>;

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
    for (const auto& [key, color] : Entries())
        if (key == name) return color;
    return std::nullopt;
}

const std::vector<std::string_view>& LevelPalette::Names()
{
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const auto& entry : Entries()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

}  // namespace content
