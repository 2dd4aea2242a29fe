#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Prefab.h"

class GameCharactersControllerTavrin;
namespace engine {
class GameObject;
}

namespace content {

// The bots, the pet follower and the roster's settings, tuned in content/templates/Bots.json:
//   "roster": {"timeDelayChangeCharacterNearestTaget"}
//   "hider":  {"agent": {speed, angularSpeed, acceleration, radius, height}, "collider": {radius, height},
//              walkRadius, minTimeDelayChangeDestination, maxTimeDelayChangeDestination, rangeAvoid,
//              numOfRay, distanceOffsetNavmeshRaycast, "model": the body template's name}
//   "seeker": {"agent", "collider", walkRadius, min/maxTimeDelayChangeDestination,
//              "attacker": {catchAngle, numOfRay, range, height}}: the ghost bodies' cone attacker
//   "pet":    {followSpeed, targerDistance, allowedDistance}
// Every field is required; distances and times must be >= 0.
struct BotTuning {
    struct Agent {
        float speed = 0.f, angularSpeed = 0.f, acceleration = 0.f, radius = 0.f, height = 0.f;
    };
    struct Collider {
        float radius = 0.f, height = 0.f;
    };
    struct Bot {
        Agent agent;
        Collider collider;
        float walkRadius = 0.f;
        float minTimeDelayChangeDestination = 0.f;
        float maxTimeDelayChangeDestination = 0.f;
    };
    struct Attacker {
        float catchAngle = 0.f;
        int numOfRay = 0;
        float range = 0.f;
        float height = 0.f;  // of the ray fan above the feet
    };

    float timeDelayChangeCharacterNearestTaget = 0.f;
    Bot hider;
    float rangeAvoid = 0.f;
    int numOfRay = 0;
    float distanceOffsetNavmeshRaycast = 0.f;
    std::string hiderModel;
    Bot seeker;
    Attacker attacker;
    float petFollowSpeed = 0.f;
    float petTargerDistance = 0.f;
    float petAllowedDistance = 0.f;

    // On a problem returns nothing and sets *error to "<file>: hider.agent.speed: expected ...";
    // logs nothing (whoever stops on it logs it).
    static std::optional<BotTuning> LoadFromFile(const std::filesystem::path& file,
                                                 std::string* error = nullptr);
};

class BotTemplates {
public:
    static constexpr const char* kHiderName = "Bots/Hider";
    static constexpr const char* kSeekerName = "Bots/Seeker";
    static constexpr const char* kPetName = "Bots/Pet";

    // The tuning of the content folder, read once (later calls return the same); zeros when the file
    // cannot be used, with its error logged once.
    static const BotTuning& Tuning();
    // Reads the tuning again from file (tests and tools); false, keeping the previous one, with the
    // error logged, when it cannot be used.
    static bool ReloadTuning(const std::filesystem::path& file);

    // Root: the bot on the hider layer (6) / seeker layer (7), tagged "Attackable", with a capsule
    // collider, a navigation agent and a BotMoverTavrin.
    static engine::PrefabRef Hider();
    static engine::PrefabRef Seeker();
    static engine::PrefabRef Pet();

    // A roster on the object with the three templates and its refresh interval.
    static GameCharactersControllerTavrin& AddRoster(engine::GameObject& object);
};

}  // namespace content
