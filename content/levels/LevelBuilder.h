#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/levels/LevelMap.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {
class GameObject;
}

namespace content {

// Turns a level file into scene objects, in the scene being built (call it from a scene builder).
//
// Under a root named after the scene, with stable names the match finds them by:
//   Floor                           BoxCollider, cube renderer; the walkable ground
//   Walls/<i>, Obstacles/<i>,       BoxCollider on the obstacle layer (8), tagged "Wall", cube renderer
//   Platforms/<i>                   (a platform's sides stop rays and arrows like a wall's)
//   Boxes/<i>                       breakable boxes: BoxTavrin tagged "Attackable", BoxCollider on the
//                                   item layer (9), renderer
//   SpawnPoints/Player, SpawnPoints/Hider/<i>, SpawnPoints/Seeker/<i>
//   CoinPoints/<i>, KeyPoints/<i>
//   CameraTargets/Overview, CameraTargets/Play   placed and rotated as authored
// The root carries the MapTavrin with those points, boxes and camera targets ("Play" is the centre
// view the opening starts from, "Overview" the all view it blends to).
// Boxes and obstacles keep their size in the object's scale, so a collider of size 1 fits. The root
// carries a NavMeshSurface with the map's static sources and settings: it bakes when the scene's
// objects are enabled and drops its mesh when the scene unloads. A bake that gives no mesh is logged
// as an error naming the map (its file, or the root's name for a map built from memory).
class LevelBuilder {
public:
    static engine::GameObject& Build(const LevelMap& map, const std::string& rootName);
    // Reads the file and builds it. A file that cannot be used logs one error (the loader's message)
    // and leaves only the empty root, so the match can go on without crashing.
    static engine::GameObject& BuildFromFile(const std::filesystem::path& file, const std::string& rootName);

    // What the mesh is baked from: the floor and the platforms (walkable), walls and obstacles
    // (blocking, tops not walkable, so agents never path onto a shelf). Breakable boxes are left out:
    // they do not last.
    static std::vector<engine::NavMeshSource> NavigationSources(const LevelMap& map);
};

}  // namespace content
