#include "content/levels/LevelBuilder.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "content/levels/LevelNavMeshCheck.h"
#include "content/levels/LevelPalette.h"
#include "content/levels/PropMeshes.h"
#include "content/templates/MatchTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/MapTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The floor is a slab one unit thick whose top is at y = 0.
constexpr float kFloorThickness = 1.f;
constexpr float kPropShadowDetail = 0.7f;

// How a block is drawn: its colour, and the surface the shader draws on it.
struct Look {
    engine::Color color{1.f};
    SurfacePattern pattern = SurfacePattern::None;
    float scale = 1.f;
    engine::Color second{0.f};
    float edge = 0.f;  // metres of edge shading, 0 for none
    bool castsShadow = true;
    bool cutaway = false;  // opens where it stands between the camera and the player

    auto Key() const
    {
        return std::make_tuple(color.r, color.g, color.b, color.a, static_cast<int>(pattern), scale, second.r,
                               second.g, second.b, second.a, edge, castsShadow, cutaway);
    }
};

// The block kinds of a level in its theme: walls named plain "wall" take the theme's wall.
Look FloorLook(const LevelTheme& theme, engine::Color color)
{
    return {color, theme.floorPattern, theme.floorScale, theme.floorSecond, 0.f, false};
}

Look WallLook(const LevelTheme& theme, engine::Color color)
{
    const bool plain = LevelPalette::NameOf(color) == std::optional<std::string_view>("wall");
    Look look{plain ? theme.wall : color, theme.wallPattern, 1.f, theme.wallSecond, 0.05f, true, true};
    return look;
}

Look BlockLook(engine::Color color)
{
    return {color, SurfacePattern::None, 1.f, engine::Color(0.f), 0.06f, true, true};
}

class Writer {
public:
    explicit Writer(engine::World& world) : world_(world) {}

    GameObject& Object(const std::string& name, GameObject& parent)
    {
        return world_.CreateGameObject(name, &parent.transform());
    }

    GameObject& Point(const std::string& name, GameObject& parent, Vector3 position, Vector3 rotation = {})
    {
        GameObject& point = Object(name, parent);
        point.transform().SetPositionAndRotation(position, engine::Euler(rotation));
        return point;
    }

    GameObject& Block(const std::string& name, GameObject& parent, const LevelMap::Box& box, const Look& look)
    {
        GameObject& block = Point(name, parent, box.position, box.rotation);
        block.transform().SetLocalScale(box.size);
        block.AddComponent<engine::BoxCollider>();
        block.AddComponent<engine::MeshFilter>(cube_);
        block.AddComponent<engine::MeshRenderer>(MaterialOf(look));
        return block;
    }

    // Furniture, crates and plants in place of a plain block, when its colour and size make it one;
    // breakable boxes are always crates. The block keeps its collider and scale.
    void DressAsProp(GameObject& block, const LevelMap::Box& box)
    {
        const bool breakable = block.layer() == LayerConstantsTavrin::ITEM_LAYER;
        const auto name = LevelPalette::NameOf(box.color);
        const PropKind kind = breakable ? PropKind::Crate : PropMeshes::KindOf(name.value_or(""), box.size);
        const engine::Color color = breakable && !name ? *LevelPalette::Find("wood") : box.color;
        auto mesh = PropMeshes::Build(kind, box.size, color);
        if (!mesh) return;
        // Leaves, pots and pillars cast their shadows from fewer round segments: a level's shadow
        // texels are about 5 cm, which the coarser outlines stay within. Square props keep one mesh.
        float shift = 0.f;
        auto shadow = PropMeshes::Build(kind, box.size, color, kPropShadowDetail, &shift);
        auto& filter = *block.GetComponent<engine::MeshFilter>();
        if (shadow->triangleCount() < mesh->triangleCount()) {
            // Far off the stand-in is drawn too, where its outline moves by under a pixel. The mesh is
            // a unit cube stretched to the box: a unit of it spans the box's longest side.
            const float longest = std::max({box.size.x, box.size.y, box.size.z});
            if (shift > 0.f) filter.SetLods({{shadow, longest / shift}});
            filter.SetShadowMesh(std::move(shadow));
        }
        filter.SetMesh(std::move(mesh));
        const float edge = kind == PropKind::Crate ? 0.03f : 0.f;
        block.GetComponent<engine::MeshRenderer>()->SetSharedMaterial(MaterialOf(
            {engine::Color(1.f), SurfacePattern::None, 1.f, engine::Color(0.f), edge, true, true}));
    }

    // One material per look, shared by the blocks of this copy of the level.
    engine::MaterialRef MaterialOf(const Look& look)
    {
        auto& material = materials_[look.Key()];
        if (!material) {
            material = engine::Material::Create(engine::Material::kLitShader, "Level");
            material->SetColor(look.color);
            if (look.pattern != SurfacePattern::None) {
                material->SetInt("_Pattern", static_cast<int>(look.pattern));
                material->SetFloat("_PatternScale", look.scale);
                material->SetColor("_PatternColor", look.second);
            }
            if (look.edge > 0.f) material->SetFloat("_Edge", look.edge);
            if (!look.castsShadow) material->SetInt("_CastShadows", 0);
            if (look.cutaway) material->SetInt("_Cutaway", 1);
        }
        return material;
    }

private:
    engine::World& world_;
    std::shared_ptr<engine::Mesh> cube_ = engine::MeshFactory::Cube();
    std::map<decltype(Look{}.Key()), engine::MaterialRef> materials_;
};

// The theme's sun, sky and distance fade for the frames that show this level.
void ApplyLight(engine::World& world, const LevelTheme& theme, const LevelMap& map)
{
    engine::LightSettings& light = world.Subsystem<engine::RenderSystem>().light();
    light.direction = engine::Normalize(theme.sunDirection);
    light.color = theme.sun;
    light.ambient = theme.skyAmbient;
    light.groundAmbient = theme.groundAmbient;
    light.fogColor = theme.sky;
    // The air thickens past the map's far corner as the overview sees it, so the whole map stays clear
    // and the land beyond fades into the sky.
    const Vector3 farCorner{map.size.x / 2.f, 0.f, map.size.y / 2.f};
    light.fogStart = std::max(30.f, engine::Distance(farCorner, map.overview.position));
    light.fogEnd = light.fogStart * 1.4f;
    // Far enough for the overview camera; a play camera's view meets the floor well before it.
    light.shadowDistance = 90.f;
    light.shadowFloor = 0.f;
    light.shadowCeiling = 3.f;
    if (engine::Camera* camera = engine::Camera::main()) camera->SetBackgroundColor(theme.sky);
}

std::vector<engine::Transform*> AddPoints(Writer& build, GameObject& group,
                                          const std::vector<Vector3>& points)
{
    std::vector<engine::Transform*> transforms;
    for (std::size_t i = 0; i < points.size(); ++i)
        transforms.push_back(&build.Point(std::to_string(i), group, points[i]).transform());
    return transforms;
}

}  // namespace

GameObject& LevelBuilder::Build(const LevelMap& map, const std::string& rootName)
{
    engine::World& world = engine::World::Get();
    GameObject& root = world.CreateGameObject(rootName);
    Writer build(world);

    const LevelTheme& theme = LevelPalette::Theme(LevelPalette::NameOf(map.floorColor).value_or("floor"));
    ApplyLight(world, theme, map);

    LevelMap::Box floor;
    floor.position = {0.f, -kFloorThickness / 2.f, 0.f};
    floor.size = {map.size.x, kFloorThickness, map.size.y};
    floor.color = map.floorColor;
    build.Block("Floor", root, floor, FloorLook(theme, map.floorColor));
    // Land around the map, so that a tilted camera never looks past the floor's edge into the sky.
    GameObject& surroundings = build.Object("Surroundings", root);
    surroundings.transform().SetPosition({0.f, -0.02f, 0.f});
    surroundings.AddComponent<engine::MeshFilter>(engine::MeshFactory::Plane({400.f, 400.f}));
    auto land = build.MaterialOf({theme.surroundings, SurfacePattern::Lawn, 3.f,
                                  engine::Color(Vector3(theme.surroundings) * 1.08f, 1.f), 0.f, false});
    // Last of the opaque content: most of it lies under the floor, and what is hidden is not shaded.
    land->SetRenderQueue(2450);
    surroundings.AddComponent<engine::MeshRenderer>(land);

    const auto addBlocks = [&](const char* groupName, const std::vector<LevelMap::Box>& boxes, int layer,
                               bool wall, auto lookOf, bool props) {
        GameObject& group = build.Object(groupName, root);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Look look = lookOf(boxes[i].color);
            GameObject& block = build.Block(std::to_string(i), group, boxes[i], look);
            block.SetLayer(layer);
            if (wall) block.SetTag(std::string(TagNamesTavrin::Wall));
            if (props) build.DressAsProp(block, boxes[i]);
        }
    };
    const auto wallLook = [&](engine::Color color) { return WallLook(theme, color); };
    addBlocks("Walls", map.walls, LayerConstantsTavrin::OBSTACLE_LAYER, true, wallLook, false);
    addBlocks("Obstacles", map.obstacles, LayerConstantsTavrin::OBSTACLE_LAYER, true, BlockLook, true);
    addBlocks("Platforms", map.platforms, LayerConstantsTavrin::OBSTACLE_LAYER, true, BlockLook, false);
    addBlocks("Boxes", map.boxes, LayerConstantsTavrin::ITEM_LAYER, false, BlockLook, true);
    for (engine::Transform* box : root.transform().Find("Boxes")->children())
        MatchTemplates::MakeBreakable(box->gameObject());

    auto& arena = root.AddComponent<MapTavrin>();
    arena.coinPrefab = MatchTemplates::Coin();
    arena.keyPrefab = MatchTemplates::Key();
    if (engine::Transform* boxes = root.transform().Find("Boxes"))
        for (engine::Transform* box : boxes->children()) arena.breakableBoxes.push_back(box);
    GameObject& spawns = build.Object("SpawnPoints", root);
    arena.playerPos =
        &build.Point("Player", spawns, map.playerSpawn, {0.f, map.OpenYaw(map.playerSpawn), 0.f}).transform();
    arena.hiderAvailablePositions = AddPoints(build, build.Object("Hider", spawns), map.hiderSpawns);
    arena.seekerAvailablePositions = AddPoints(build, build.Object("Seeker", spawns), map.seekerSpawns);
    arena.coinAvailablePositions = AddPoints(build, build.Object("CoinPoints", root), map.coinPoints);
    arena.keyAvailablePositions = AddPoints(build, build.Object("KeyPoints", root), map.keyPoints);
    GameObject& cameras = build.Object("CameraTargets", root);
    arena.allViewCFT =
        &build.Point("Overview", cameras, map.overview.position, map.overview.rotation).transform();
    arena.centerViewCFT = &build.Point("Play", cameras, map.play.position, map.play.rotation).transform();

    auto& surface = root.AddComponent<engine::NavMeshSurface>();
    surface.SetSettings(map.navigation);
    surface.SetSources(NavigationSources(map));
    root.AddComponent<LevelNavMeshCheck>().map = rootName;
    return root;
}

GameObject& LevelBuilder::BuildFromFile(const std::filesystem::path& file, const std::string& rootName)
{
    std::string error;
    const auto map = LevelMap::LoadFromFile(file, &error);
    if (!map) {
        engine::Log::Error(error);
        return engine::World::Get().CreateGameObject(rootName);
    }
    GameObject& root = Build(*map, rootName);
    root.GetComponent<LevelNavMeshCheck>()->map = file.string();
    return root;
}

std::vector<engine::NavMeshSource> LevelBuilder::NavigationSources(const LevelMap& map)
{
    std::vector<engine::NavMeshSource> sources;
    sources.push_back(engine::NavMeshSource::Box({0.f, -kFloorThickness / 2.f, 0.f},
                                                 {map.size.x, kFloorThickness, map.size.y}));
    for (const auto* boxes : {&map.walls, &map.obstacles})
        for (const LevelMap::Box& box : *boxes)
            sources.push_back(
                engine::NavMeshSource::Box(box.position, box.size, engine::Euler(box.rotation), false));
    for (const LevelMap::Box& box : map.platforms)
        sources.push_back(engine::NavMeshSource::Box(box.position, box.size, engine::Euler(box.rotation)));
    return sources;
}

}  // namespace content
