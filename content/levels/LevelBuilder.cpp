#include "content/levels/LevelBuilder.h"

#include <map>
#include <memory>
#include <tuple>

#include "content/levels/LevelNavMeshCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/MapTavrin.h"
#include "game/Scripts/Match/TagNamesTavrin.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Vector3;

// The floor is a slab one unit thick whose top is at y = 0.
constexpr float kFloorThickness = 1.f;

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

    GameObject& Block(const std::string& name, GameObject& parent, const LevelMap::Box& box)
    {
        GameObject& block = Point(name, parent, box.position, box.rotation);
        block.transform().SetLocalScale(box.size);
        block.AddComponent<engine::BoxCollider>();
        block.AddComponent<engine::MeshFilter>(cube_);
        block.AddComponent<engine::MeshRenderer>(MaterialOf(box.color));
        return block;
    }

private:
    // One material per colour, shared by the boxes of this copy of the level.
    engine::MaterialRef MaterialOf(engine::Color color)
    {
        const auto key = std::make_tuple(color.r, color.g, color.b, color.a);
        auto& material = materials_[key];
        if (!material) {
            material = engine::Material::Create(engine::Material::kLitShader, "Level");
            material->SetColor(color);
        }
        return material;
    }

    engine::World& world_;
    std::shared_ptr<engine::Mesh> cube_ = engine::MeshFactory::Cube();
    std::map<std::tuple<float, float, float, float>, engine::MaterialRef> materials_;
};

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

    LevelMap::Box floor;
    floor.position = {0.f, -kFloorThickness / 2.f, 0.f};
    floor.size = {map.size.x, kFloorThickness, map.size.y};
    floor.color = map.floorColor;
    build.Block("Floor", root, floor);

    const auto addBlocks = [&](const char* groupName, const std::vector<LevelMap::Box>& boxes, int layer,
                               bool wall) {
        GameObject& group = build.Object(groupName, root);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            GameObject& block = build.Block(std::to_string(i), group, boxes[i]);
            block.SetLayer(layer);
            if (wall) block.SetTag(std::string(TagNamesTavrin::Wall));
        }
    };
    addBlocks("Walls", map.walls, LayerConstantsTavrin::OBSTACLE_LAYER, true);
    addBlocks("Obstacles", map.obstacles, LayerConstantsTavrin::OBSTACLE_LAYER, true);
    addBlocks("Platforms", map.platforms, LayerConstantsTavrin::OBSTACLE_LAYER, true);
    addBlocks("Boxes", map.boxes, LayerConstantsTavrin::ITEM_LAYER, false);

    auto& arena = root.AddComponent<MapTavrin>();
    if (engine::Transform* boxes = root.transform().Find("Boxes"))
        for (engine::Transform* box : boxes->children()) arena.breakableBoxes.push_back(box);
    GameObject& spawns = build.Object("SpawnPoints", root);
    arena.playerPos = &build.Point("Player", spawns, map.playerSpawn).transform();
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
