#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshLod.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/Scripts/Data/TextureRef.h"

namespace engine {
class UiRenderer;
}

namespace content {

// The generated art, built once per process and registered with engine::Resources:
//   "Art/Meshes/<name>"    engine::Mesh      Ghost/Classic|Pumpkin|Reaper, Ghost/Arms, Human/Body,
//                                            Human/Arms, Hats/<hat>, Pets/<pet>, Weapons/<weapon>,
//                                            Props/Box|Wall|Floor|Coin|Key|Arrow
//   "Art/Textures/<name>"  engine::Texture   Skins/<skin id>, Ghosts/Classic|Pumpkin|Reaper, Props,
//                                            Floor, Bricks, Crate
//   "Art/Materials/<name>" engine::Material  Ghost/<style>, Human, Props, Floor, Wall, Crate (shared:
//                                            renderers take their own copy on first material())
//   "Art/Sprites/<name>"   engine::Sprite    every ArtSprites name
// and, for the catalogue, a non-placeholder TextureRef under "Textures/<name>" for each skin texture
// and SpriteRef under "Sprites/<name>" for each sprite, so the records resolve to real art.
class ArtLibrary {
public:
    static constexpr std::string_view kMeshFolder = "Art/Meshes/";
    static constexpr std::string_view kTextureFolder = TextureRef::kArtFolder;
    static constexpr std::string_view kMaterialFolder = "Art/Materials/";
    static constexpr std::string_view kSpriteFolder = "Art/Sprites/";

    // Registers everything above (again: cheap, the assets are built on the first call only).
    static void RegisterArt();
    // Lets interface images name a sprite either by its record name ("Hats/Crown") or its resource path
    // ("Sprites/Hats/Crown" and "Art/Sprites/Hats/Crown").
    static void RegisterUiSprites(engine::UiRenderer& ui);

    // The built assets, null (with one error) for an unknown name.
    static std::shared_ptr<engine::Mesh> Mesh(const std::string& name);
    // The coarser stand-in that casts the shadow of the mesh of that name; null when it has none.
    static std::shared_ptr<engine::Mesh> ShadowMesh(const std::string& name);
    // The coarser stand-ins drawn where the mesh of that name is small on the screen; empty when none.
    static std::vector<engine::MeshLod> Lods(const std::string& name);
    static std::shared_ptr<engine::Texture> Texture(const std::string& name);
    static engine::MaterialRef Material(const std::string& name);
    static std::shared_ptr<engine::Sprite> Sprite(const std::string& name);
};

}  // namespace content
