#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace content {

// One level's layout as authored in content/levels/maps/<SceneName>.json. World units are metres; the
// floor's top is at y = 0 and its centre at the origin; +Z is north (away from the overview camera).
//
// File format (every field required unless marked optional):
//   "size": [x, z]                  floor extent, both > 0
//   "floorColor": "grass"           optional, a LevelPalette name, default "floor"
//   "navigation": {...}             optional; any of agentRadius, agentHeight, agentMaxClimb,
//                                   agentMaxSlope, cellSize, cellHeight (NavMeshBuildSettings defaults)
//   "walls", "obstacles": [box...]  box = {"position": [x,y,z] (centre), "size": [x,y,z] (all > 0),
//                                   "rotation": [x,y,z] (optional, Euler degrees), "color" (optional)}
//   "platforms": [box...]           optional; raised floors and ramps (a ramp is a box tilted about x
//                                   or z): solid like an obstacle, but characters walk on the top
//   "boxes": [{"position", "size" (optional, default 1 x 1 x 1), "rotation", "color"}]  breakable boxes
//   "spawns": {"player": [x,y,z], "hiders": [[x,y,z]...], "seekers": [[x,y,z]...]}
//   "coins", "keys": [[x,y,z]...]
//   "cameras": {"overview": target, "play": target}, target = {"position", "rotation" (optional)}
// Points may not lie inside a wall, an obstacle or a platform (on a platform's top is fine), nor
// outside the floor; spawn points may not lie inside a breakable box either. Geometry must fit a
// playable map: floor sides at most 200; a box's centre over the floor, its sides at most the floor's
// diagonal, all of it between 1 below the floor (the floor slab) and 20 above; points at most 20
// above the floor; a navigation grid of at most 2000 cells a side. Duplicate keys anywhere are
// refused (the file would say two things).
struct LevelMap {
    struct Box {
        engine::Vector3 position{0.f};
        engine::Vector3 size{1.f};
        engine::Vector3 rotation{0.f};  // Euler degrees
        engine::Color color{1.f};
        // Whether a point is inside the box. Side and top faces count as outside (a point just by a
        // wall's foot is fine), the bottom face as inside (a point on the floor under a wall is not).
        bool Contains(engine::Vector3 point) const;
    };
    // A camera pose the opening view starts from ("play") and blends to ("overview").
    struct CameraTarget {
        engine::Vector3 position{0.f};
        engine::Vector3 rotation{0.f};  // Euler degrees
    };

    engine::Vector2 size{20.f};  // x and z
    engine::Color floorColor{1.f};
    engine::NavMeshBuildSettings navigation;
    std::vector<Box> walls;
    std::vector<Box> obstacles;
    std::vector<Box> platforms;
    std::vector<Box> boxes;
    engine::Vector3 playerSpawn{0.f};
    std::vector<engine::Vector3> hiderSpawns;
    std::vector<engine::Vector3> seekerSpawns;
    std::vector<engine::Vector3> coinPoints;
    std::vector<engine::Vector3> keyPoints;
    CameraTarget overview;
    CameraTarget play;

    // The yaw in degrees (0 looks along +Z) of the most open view from `from`, towards the middle of
    // the map: the player starts a match facing it rather than a wall a step away.
    float OpenYaw(engine::Vector3 from) const;

    // Reads and checks a level file (engine::JsonFile: a directory or unreadable file is a problem
    // like any other). On the first problem returns nothing and sets *error (when given) to one line
    // naming the file, the record and the field:
    //   "<file>: walls[2].size: expected a number > 0, got -1". Logs nothing.
    static std::optional<LevelMap> LoadFromFile(const std::filesystem::path& file, std::string* error);
    // The same checks on text already read; `file` only names it in the message.
    static std::optional<LevelMap> Parse(const std::string& text, const std::string& file,
                                         std::string* error);
};

}  // namespace content
