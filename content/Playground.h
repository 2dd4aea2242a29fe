#pragma once

#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/Scripts/Match/Team.h"

namespace engine {
class NavMeshAgent;
class Transform;
class GameObject;
namespace ui {
class Joystick;
}
}  // namespace engine

class GameCharactersControllerTavrin;
class MapTavrin;
struct LevelData;

namespace content {

// The scene the window shows until matches exist: the current level's map with its bots hunting and
// fleeing (placed and refreshed by a roster, the player's side played by one more bot), and a human the
// player walks with the keys or the on-screen joystick, seen through a follow camera, under a small
// HUD. When a team is emptied the survivors celebrate and the match is placed again. The world's
// RunSettingsTavrin may name another level to show.
class Playground : public engine::Behaviour {
public:
    // Seconds of game time between a team's defeat and the next placement.
    static constexpr float TIME_NEXT_ROUND = 3.f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Walking speed of the player's human, in units per second.
    float playerSpeed = 4.f;

private:
    engine::Routine LoadLevel();
    void Populate(engine::GameObject& map);
    void OnMapStart(MapTavrin* map);
    void PlaceBots();
    void OnTeamWin(Team winTeam);
    engine::Routine NextRound();
    engine::GameObject& SpawnCharacter(const char* prefabPath, engine::Transform& point,
                                       engine::Transform& parent);
    // With the development keys: a bow at the player's chest; R fires an arrow where the player faces.
    void GiveBow(engine::GameObject& player);
    void BuildHud();

    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::GameObject> cameraAnchor_;  // follows the player's position, never its turns
    engine::Ref<engine::ui::Joystick> joystick_;
    engine::Ref<GameCharactersControllerTavrin> roster_;
    engine::Ref<MapTavrin> map_;
    const LevelData* level_ = nullptr;
    bool playing_ = false;
};

}  // namespace content
