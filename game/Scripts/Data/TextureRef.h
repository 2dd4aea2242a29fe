#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

// A surface texture (a skin's main texture) named by a record. Registered with engine::Resources under
// kFolder + name; until the renderer ships real art the content registers named placeholders.
struct TextureRef {
    static constexpr std::string_view kFolder = "Textures/";

    // The name the records use, without the folder ("Skins/Aang").
    std::string name;
    // True for a stand-in that has no pixels yet.
    bool placeholder = true;

    // Where the art registers the pixels of each named texture (engine::Texture under kArtFolder + name).
    static constexpr std::string_view kArtFolder = "Art/Textures/";
    // The pixels of this texture; null for a placeholder or a name without art.
    std::shared_ptr<engine::Texture> Pixels() const
    {
        const std::string path = std::string(kArtFolder) + name;
        return engine::Resources::Exists(path) ? engine::Resources::Load<engine::Texture>(path) : nullptr;
    }
};
