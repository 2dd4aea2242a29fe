#pragma once

#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class NavMeshAgent;
class Transform;
class GameObject;
namespace ui {
class Joystick;
}
}  // namespace engine

namespace content {

// The scene the window shows until matches exist: the current level's map with wandering ghosts and
// humans, and a human the player walks with the keys or the on-screen joystick, seen through a
// follow camera, under a small HUD. The world's RunSettingsTavrin may name another level to show.
class Playground : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    // Walking speed of the player's human, in units per second.
    float playerSpeed = 4.f;

private:
    engine::Routine LoadLevel();
    void Populate(engine::GameObject& map);
    engine::GameObject& SpawnCharacter(const char* prefabPath, engine::Transform& point,
                                       engine::Transform& parent);
    // With the development keys: a bow at the player's chest; R fires an arrow where the player faces.
    void GiveBow(engine::GameObject& player);
    void BuildHud();
    void Wander(engine::NavMeshAgent& agent);

    engine::Ref<engine::GameObject> player_;
    engine::Ref<engine::GameObject> cameraAnchor_;  // follows the player's position, never its turns
    engine::Ref<engine::ui::Joystick> joystick_;
    std::vector<engine::Ref<engine::NavMeshAgent>> wanderers_;
    std::vector<engine::Vector3> wanderPoints_;
};

}  // namespace content
