/*
 * Builds the generated meshes, textures, materials and sprites into one table on first use and
 * hands them out by name. Get owns that table; RegisterArt publishes it under the resource
 * folders, RegisterUiSprites passes the sprites to the interface renderer, and the lookups read it
 * directly. What they return is shared, so a change made to a material shows wherever it is used.
 */
#include "content/art/ArtLibrary.h"

#include <map>

#include "content/art/ArtMeshes.h"
#include "content/art/ArtSprites.h"
#include "content/art/ArtTextures.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/UiRenderer.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/TextureRef.h"

namespace content {

namespace {

// Characters and hats cast their shadows from half their round segments: their outlines move by less
// than a shadow texel, and the shadow pass costs the rasteriser's calling thread per triangle.
constexpr float kShadowDetail = 0.5f;

// Where they are small on the screen, characters and hats are drawn from 0.7 of their round segments
// (the small parts keep eight around), and further off from the shadow's stand-in. A level is used where
// one metre spans at most this many pixels: its outline moves by under a pixel there.
constexpr float kFarDetail = 0.7f;
constexpr int kFarLeast = 8;
constexpr float kHumanPixelsPerMetre[] = {70.f, 23.f};
constexpr float kGhostPixelsPerMetre[] = {70.f, 29.f};
constexpr float kHatPixelsPerMetre[] = {110.f, 45.f};

struct Library {
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes;
    std::map<std::string, std::shared_ptr<engine::Mesh>> shadowMeshes;  // by the name of the mesh
    std::map<std::string, std::vector<engine::MeshLod>> lods;           // by the name of the mesh
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    std::map<std::string, engine::MaterialRef> materials;
    std::map<std::string, std::shared_ptr<engine::Sprite>> sprites;
};

engine::MaterialRef MakeMaterial(const std::string& name, std::shared_ptr<engine::Texture> texture)
{
    auto material = engine::Material::Create(engine::Material::kLitShader, name);
    material->SetTexture("_BaseMap", std::move(texture));
    material->SetColor("_BaseColor", engine::Color(1.f));
    return material;
}

// A static local is initialised once, even when several threads arrive together, and is const from
// then on, so later calls just return the same table.
const Library& Get()
{
    // Built on first use: everything is small, and tests that never draw pay nothing.
    static const Library library = [] {
        Library lib;
        const std::pair<const char*, GhostStyle> ghosts[] = {{"Classic", GhostStyle::Classic},
                                                             {"Pumpkin", GhostStyle::Pumpkin},
                                                             {"Reaper", GhostStyle::Reaper}};
        for (const auto& [name, style] : ghosts) {
            const std::string mesh = std::string("Ghost/") + name;
            lib.meshes[mesh] = ArtMeshes::Ghost(style);
            lib.shadowMeshes[mesh] = ArtMeshes::Ghost(style, kShadowDetail);
            // The last level reuses the shadow mesh built just above, which saves a third copy but
            // means the shadow mesh has to be made first.
            lib.lods[mesh] = {{ArtMeshes::Ghost(style, kFarDetail, kFarLeast), kGhostPixelsPerMetre[0]},
                              {lib.shadowMeshes[mesh], kGhostPixelsPerMetre[1]}};
            auto texture = ArtTextures::Ghost(style);
            lib.textures[std::string("Ghosts/") + name] = texture;
            // The key differs from the texture's by one letter: "Ghost/Classic" is the material
            // and "Ghosts/Classic" the texture.
            lib.materials[std::string("Ghost/") + name] = MakeMaterial(std::string("Ghost") + name, texture);
        }
        lib.meshes["Ghost/Arms"] = ArtMeshes::GhostArms();
        lib.meshes["Human/Body"] = ArtMeshes::HumanBody();
        lib.shadowMeshes["Human/Body"] = ArtMeshes::HumanBody(kShadowDetail);
        lib.lods["Human/Body"] = {{ArtMeshes::HumanBody(kFarDetail, kFarLeast), kHumanPixelsPerMetre[0]},
                                  {lib.shadowMeshes["Human/Body"], kHumanPixelsPerMetre[1]}};
        lib.meshes["Human/Arms"] = ArtMeshes::HumanArms();
        for (const char* hat : {"Beanie", "Cap", "Crown", "Halo", "Tophat", "Viking", "Wizard"}) {
            const std::string mesh = std::string("Hats/") + hat;
            lib.meshes[mesh] = ArtMeshes::Hat(hat);
            lib.shadowMeshes[mesh] = ArtMeshes::Hat(hat, kShadowDetail);
            lib.lods[mesh] = {{ArtMeshes::Hat(hat, kFarDetail, kFarLeast), kHatPixelsPerMetre[0]},
                              {lib.shadowMeshes[mesh], kHatPixelsPerMetre[1]}};
        }
        for (const char* pet : {"Dragon", "Kitty", "Owl", "Pup", "Slime"})
            lib.meshes[std::string("Pets/") + pet] = ArtMeshes::Pet(pet);
        for (const char* weapon : {"Bat", "Bow", "Hammer", "Pan", "Sword"})
            lib.meshes[std::string("Weapons/") + weapon] = ArtMeshes::Weapon(weapon);
        lib.meshes["Props/Box"] = ArtMeshes::Box();
        lib.meshes["Props/Wall"] = ArtMeshes::Wall({4.f, 2.5f, 0.3f});
        lib.meshes["Props/Floor"] = ArtMeshes::Floor({20.f, 20.f});
        lib.meshes["Props/Coin"] = ArtMeshes::Coin();
        lib.meshes["Props/Key"] = ArtMeshes::Key();
        lib.meshes["Props/Arrow"] = ArtMeshes::Arrow();

        for (const std::string& skin : ArtTextures::SkinNames())
            lib.textures["Skins/" + skin] = ArtTextures::Skin(skin);
        lib.textures["Props"] = ArtTextures::Props();
        lib.textures["Floor"] = ArtTextures::Floor();
        lib.textures["Bricks"] = ArtTextures::Bricks();
        lib.textures["Crate"] = ArtTextures::Crate();
        // The textures must be filled in before this point: the brackets would quietly insert a
        // null entry for a missing name, and the material would be made with it. The skin named
        // here therefore has to be among SkinNames.
        lib.materials["Human"] = MakeMaterial("Human", lib.textures["Skins/Aang"]);
        lib.materials["Props"] = MakeMaterial("Props", lib.textures["Props"]);
        lib.materials["Floor"] = MakeMaterial("Floor", lib.textures["Floor"]);
        lib.materials["Wall"] = MakeMaterial("Wall", lib.textures["Bricks"]);
        lib.materials["Crate"] = MakeMaterial("Crate", lib.textures["Crate"]);

        for (const std::string& name : ArtSprites::Names()) lib.sprites[name] = ArtSprites::Draw(name);
        return lib;
    }();
    return library;
}

// Returns a copy of the entry, or null after logging the name, so the map's values must be
// constructible from null. The kind serves just the message.
template <class Map>
typename Map::mapped_type Find(const Map& map, const std::string& name, const char* kind)
{
    const auto it = map.find(name);
    if (it != map.end()) return it->second;
    engine::Log::Error(std::string("ArtLibrary: no ") + kind + " named '" + name + "'");
    return nullptr;
}

}  // namespace

void ArtLibrary::RegisterArt()
{
    const Library& lib = Get();
    for (const auto& [name, mesh] : lib.meshes)
        engine::Resources::Register(std::string(kMeshFolder) + name, mesh);
    for (const auto& [name, texture] : lib.textures)
        engine::Resources::Register(std::string(kTextureFolder) + name, texture);
    for (const auto& [name, material] : lib.materials)
        engine::Resources::Register(std::string(kMaterialFolder) + name, material);
    for (const auto& [name, sprite] : lib.sprites) {
        // Each sprite is registered twice: the drawn image under the sprite folder, and under the
        // SpriteRef folder a small handle that carries its name.
        engine::Resources::Register(std::string(kSpriteFolder) + name, sprite);
        engine::Resources::Register(std::string(SpriteRef::kFolder) + name,
                                    std::make_shared<SpriteRef>(SpriteRef{name, false}));
    }
    // Skins alone get a TextureRef; the other textures are registered just as images.
    for (const std::string& skin : ArtTextures::SkinNames()) {
        const std::string name = "Skins/" + skin;
        engine::Resources::Register(std::string(TextureRef::kFolder) + name,
                                    std::make_shared<TextureRef>(TextureRef{name, false}));
    }
}

void ArtLibrary::RegisterUiSprites(engine::UiRenderer& ui)
{
    // One sprite goes in under three names, so the interface finds it by its short name, its
    // SpriteRef path or its resource path.
    for (const auto& [name, sprite] : Get().sprites) {
        ui.RegisterSprite(name, sprite);
        ui.RegisterSprite(std::string(SpriteRef::kFolder) + name, sprite);
        ui.RegisterSprite(std::string(kSpriteFolder) + name, sprite);
    }
}

std::shared_ptr<engine::Mesh> ArtLibrary::Mesh(const std::string& name)
{
    return Find(Get().meshes, name, "mesh");
}

std::shared_ptr<engine::Mesh> ArtLibrary::ShadowMesh(const std::string& name)
{
    const auto& stand = Get().shadowMeshes;
    const auto it = stand.find(name);
    return it == stand.end() ? nullptr : it->second;
}

std::vector<engine::MeshLod> ArtLibrary::Lods(const std::string& name)
{
    // An unknown name and a mesh without levels look the same here: an empty list and no message.
    // The list is a copy, so changing it leaves the library as it was.
    const auto& lods = Get().lods;
    const auto it = lods.find(name);
    return it == lods.end() ? std::vector<engine::MeshLod>{} : it->second;
}

std::shared_ptr<engine::Texture> ArtLibrary::Texture(const std::string& name)
{
    return Find(Get().textures, name, "texture");
}

engine::MaterialRef ArtLibrary::Material(const std::string& name)
{
    return Find(Get().materials, name, "material");
}

std::shared_ptr<engine::Sprite> ArtLibrary::Sprite(const std::string& name)
{
    return Find(Get().sprites, name, "sprite");
}

}  // namespace content
