#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class Renderer;
class Transform;
}  // namespace engine

namespace content {

// Poses a generated model from its animator's state, just before each drawn frame (so headless runs
// pay nothing): the limbs of ArtMeshes' bones swing through a walk cycle, an idle breath, a swing per
// attack, a flinch when struck, raised arms when found or winning, hands over the eyes while
// blindfolded, and a fall (a
// human) or a fading rise (a ghost) when dying; first-person arms wind up and strike. A pet hops
// while it runs. Sits on the object of the
// model's renderer; the animator is the nearest one up the hierarchy. Writes the renderer's bone
// matrices in place (no allocation per frame), moves a hat anchor under it with the head and the
// model's "WeaponPos" with the right hand.
class ModelPoser final : public engine::Behaviour {
public:
    enum class Rig { Human, Ghost, Arms, Pet };

    Rig rig = Rig::Human;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Poses the bones for a state and its normalized time; public for tests and tools.
    void Pose(const char* state, float normalizedTime, float seconds);
    // A recoil of kFlinchSeconds over whatever is playing: a struck character leans back, arms up.
    // Started by itself when the model slides backwards faster than kFlinchSpeed (a knock-back).
    void Flinch();
    static constexpr float kFlinchSeconds = 0.35f;
    static constexpr float kFlinchSpeed = 1.5f;  // metres per second, backwards

private:
    void PoseNow();
    void FollowRightHand(const engine::Matrix4& bone);

    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::Transform> hat_;
    engine::Ref<engine::Transform> weapon_;
    int hook_ = 0;
    float hatY_ = 0.f;
    float flinch_ = 0.f;  // seconds of recoil left
    bool tracked_ = false;
    engine::Vector3 lastPosition_{0.f};
    engine::Vector3 weaponRest_{0.f};
    engine::Quaternion weaponRestRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace content
