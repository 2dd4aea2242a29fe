#pragma once

#include <filesystem>
#include <string>

namespace content {

// Registers a stand-in for every sprite, texture and template named in art/placeholders.json
// ({"sprites": [...], "textures": [...], "templates": [...]}, names without their folder), so the
// catalogues resolve before the real art exists. Sprites and textures are SpriteRef/TextureRef with
// placeholder set; templates build an empty root. A name already registered with a real asset is left
// alone. Returns false, with one error naming the file and the entry, when the manifest is unusable.
bool RegisterPlaceholderArt(const std::filesystem::path& contentDir, std::string* error = nullptr);

}  // namespace content
