#pragma once

#include <string>
#include <string_view>

// A 2D picture (icon, avatar) named by a record. Registered with engine::Resources under
// kFolder + name; until the renderer ships real art the content registers named placeholders.
struct SpriteRef {
    static constexpr std::string_view kFolder = "Sprites/";

    // The name the records use, without the folder ("Skins/Aang").
    std::string name;
    // True for a stand-in that has no pixels yet.
    bool placeholder = true;
};
