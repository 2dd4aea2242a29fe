#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/Scripts/Characters/CharacterTavrin.h"
#include "game/Scripts/Characters/PackType.h"
#include "game/Scripts/Match/Team.h"

namespace engine {
class GameObject;
}
class CharacterFullBodyModelTavrin;
class CharacterModelTavrin;
class ModelRendererTavrin;
class PackAnimationTavrin;
class PetTavrin;
class PlayerMoverTavrin;
class PlayerRotatorTavrin;
class WeaponDataTavrin;

// The character the user controls, in the main scene for the whole run; each match resets it and gives
// it a role. During play the view is first person (only the arm model under armParent shows); the
// full body under fullBodyParent shows on the role screens and for the victory pose. Swings start by
// themselves when the arm model's attacker finds a target; packs swing on the pack buttons or Q / E.
//
// | Phase                    | Flags                                                         |
// |--------------------------|---------------------------------------------------------------|
// | match built (role screens)| alive, inactive, visible; full body shown, arms hidden, agent off |
// | start of play, blend     | inactive, attacks locked                                      |
// | hider after the blend    | active, attacks locked until 5 s after the start              |
// | seeker after the blend   | inactive (blindfolded) until 5 s after the start              |
// | play                     | active, attacks unlocked                                      |
// | won / lost               | inactive; victory pose one real second after a win            |
// | killed                   | dead, arms hidden, agent and collider off                     |
//
// On a tutorial level the 5-second wait is skipped: everything starts right after the blend.
class PlayerTavrin : public CharacterTavrin {
public:
    // A weapon picked up from the ground, with its use time in seconds (the match screen listens).
    static inline engine::Signal<int32_t> OnEquipWeapon;

    // While alive and active: the keyboard axes walk (beyond 0.01), Q and E swing the packs, and with
    // the development keys 1 takes the debug ranged weapon.
    void Update() override;

    // The seeker role with that ghost: seeker layer, attacks on obstacles, hiders and items.
    void SetSeekerRole(std::shared_ptr<CharacterDataTavrin> characterData);
    // The hider role, with that weapon or, when null, packs: hider layer.
    void SetHiderRole(std::shared_ptr<WeaponDataTavrin> data);
    // The delayed start (pet, speeds, agent, first-person camera, then the unlocks; see the table).
    void StartPlay() override;
    // The pack look; with setCameraFollow and while active, the camera takes the new arms' eye point.
    // The attacker is dropped: packs strike through their own probes.
    void EquipPacks(bool setCameraFollow);
    // A random weapon of the catalogue, camera re-targeted.
    void EquipRandomWeapon();
    void SetStartWeapon(std::shared_ptr<WeaponDataTavrin> data);
    // A pick-up: ignored unless an active, alive, idle hider. Raises OnEquipWeapon with its use time.
    void CollectWeapon(std::shared_ptr<WeaponDataTavrin> data);
    // Swings the first pack of that hand; ignored unless an active, alive, idle hider.
    void UsePack(PackType packType);
    // Invisible: the arms and the held weapon turn see-through; opponents skip the player and blows
    // miss it.
    void SetVisible(bool visible);

    // Hands the old models back and puts on data's full body and arms (skin and hat for a human).
    void SetData(std::shared_ptr<CharacterDataTavrin> data) override;
    // Alive, inactive, visible, collider on, both model parents hidden, agent off, at startPosition,
    // aim level; a delayed start or victory pose still pending is dropped.
    void ResetAllState(engine::Vector3 startPosition) override;
    // Looks along `yaw` degrees at once, level (where a match starts).
    void FaceYaw(float yaw);
    void Win() override;
    // Dead, agent and collider off, arms hidden; the bot that caught the player turns to its face and
    // the other team wins.
    void BeKilled(CharacterTavrin* agent) override;
    // The base revive, arms shown, packs for a hider, and the delayed start once more.
    void Revive() override;
    // No attack of the game sends these to the player: an error line, no effect.
    void KnockBack(CharacterTavrin* agent) override;
    void GetStun(CharacterTavrin* agent) override;

    Team CurrentTeam() const { return currentTeam; }
    bool CanCollectWeapon() const { return currentTeam == Team::Hider; }
    PlayerMoverTavrin* Mover() const { return mover; }
    PlayerRotatorTavrin* Rotator() const { return rotator; }
    CharacterModelTavrin* CurrentArmModel() const { return currentArmModel.Get(); }
    CharacterFullBodyModelTavrin* CurrentFullBodyModel() const { return currentFullBodyModel.Get(); }
    const std::vector<PackAnimationTavrin*>& PackArmAnimations() const { return packArmAnimations; }
    bool IsSlowDownAttack() const { return isSlowDownAttack; }
    // The camera blend minus 0.2 s: how long the start waits before the first-person view.
    float TimeChangeCamera() const;

    // --- scene values ---
    engine::GameObject* armParent = nullptr;
    engine::GameObject* fullBodyParent = nullptr;
    std::shared_ptr<CharacterDataTavrin> meleeWeaponHumanModelData;
    std::shared_ptr<CharacterDataTavrin> rangedWeaponHumanModelData;
    std::shared_ptr<CharacterDataTavrin> packHumanModelData;
    std::shared_ptr<WeaponDataTavrin> rangedWeaponData;  // the development key 1
    PetTavrin* pet = nullptr;

protected:
    // The mover and rotator of this object; the joystick and aim signals (left again at TearDown).
    void SetUp() override;
    void TearDown() override;
    void StartAttack(IAttackableObjectTavrin* obj) override;
    void OnAttackEvent() override;

private:
    void EquipWeapon(const std::shared_ptr<WeaponDataTavrin>& data, bool setCameraFollow);
    bool CanUseHands() const;
    void OnChangeMovementInput(engine::Vector2 delta);
    void OnChangeRotationInput(engine::Vector2 delta);
    void ApplyHumanLook(const CharacterDataTavrin& data);
    void FollowWithCamera(engine::Transform* target) const;
    engine::Routine DelayedStart();
    engine::Routine VictoryPose();
    void StopPendingRoutines();

    Team currentTeam = Team::Hider;
    PlayerMoverTavrin* mover = nullptr;
    PlayerRotatorTavrin* rotator = nullptr;
    engine::Ref<CharacterAnimationControllerTavrin> fullBodyAnimationControl;
    std::vector<PackAnimationTavrin*> packArmAnimations;
    engine::Ref<CharacterFullBodyModelTavrin> currentFullBodyModel;
    engine::Ref<CharacterModelTavrin> currentArmModel;
    engine::Ref<ModelRendererTavrin> weaponRenderer;
    bool isSlowDownAttack = false;
    std::vector<engine::Coroutine> pendingRoutines;
};
