#pragma once

#include <string>
#include <string_view>

// A surface texture (a skin's main texture) named by a record. Registered with engine::Resources under
// kFolder + name; until the renderer ships real art the content registers named placeholders.
struct TextureRef {
    static constexpr std::string_view kFolder = "Textures/";

    // The name the records use, without the folder ("Skins/Aang").
    std::string name;
    // True for a stand-in that has no pixels yet.
    bool placeholder = true;
};
