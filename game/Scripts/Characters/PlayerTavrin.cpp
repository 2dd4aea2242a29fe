/*
 * Drives the user's character from role choice to victory or death. The role and equip methods
 * pick character data and pass it to SetData, which swaps the pooled models. Keyboard polling and
 * the joystick and aim signals move the character only while it is alive and isActiving is set.
 * StartPlay and Win run coroutines whose handles are kept in pendingRoutines so that ResetAllState
 * can stop them. The role has to be set before StartPlay, because the delayed start reads
 * currentTeam and the current arm model.
 */
#include "game/Scripts/Characters/PlayerTavrin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/BotTavrin.h"
#include "game/Scripts/Characters/CameraControllerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Characters/CharacterFullBodyModelTavrin.h"
#include "game/Scripts/Characters/JoyStickController.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Characters/PetTavrin.h"
#include "game/Scripts/Characters/PlayerMoverTavrin.h"
#include "game/Scripts/Characters/PlayerRotatorTavrin.h"
#include "game/Scripts/Characters/RotationInputTavrin.h"
#include "game/Scripts/Combat/CharacterAttackerTavrin.h"
#include "game/Scripts/Combat/PackAnimationTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/PlayerPrefsKeysTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/Match/ConstantsTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"

using DorskExtension::Common::PoolObjects;

namespace {

// Added to an animation speed of 1 for each stored level: level 4 gives 1 + 0.05 x 4 = 1.2.
constexpr float kAttackSpeedPerLevel = 0.05f;
constexpr float kVictoryDelay = 1.f;  // seconds of real time

// Without a match or a level the answer is false, so the start then keeps its full wait.
bool IsTutorialLevel()
{
    const GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins();
    const LevelData* level = match ? match->CurrentLevelData() : nullptr;
    return level && level->IsTutorial;
}

}  // namespace

// --- lifecycle ---

void PlayerTavrin::SetUp()
{
    mover = GetComponent<PlayerMoverTavrin>();
    rotator = GetComponent<PlayerRotatorTavrin>();
    // The signals belong to the class, not to an instance, so they can outlive this player;
    // TearDown has to remove these handlers.
    JoyStickController::OnChangeMoveInput.Add(this, &PlayerTavrin::OnChangeMovementInput);
    RotationInputTavrin::OnChangeInput.Add(this, &PlayerTavrin::OnChangeRotationInput);
}

void PlayerTavrin::TearDown()
{
    JoyStickController::OnChangeMoveInput.RemoveAll(this);
    RotationInputTavrin::OnChangeInput.RemoveAll(this);
}

void PlayerTavrin::Update()
{
    if (!IsAlive() || !isActiving) return;
    const float horizontal = engine::Input::GetAxis("Horizontal");
    const float vertical = engine::Input::GetAxis("Vertical");
    // One axis beyond the threshold is enough, and then both raw values are passed on: (0.5,
    // 0.005) walks with both, while (0.005, 0.005) does not walk.
    if ((std::abs(horizontal) > 0.01f || std::abs(vertical) > 0.01f) && mover)
        mover->OnChangeMovementInput(horizontal, vertical);
    if (engine::Input::GetKeyDown(engine::KeyCode::Q)) UsePack(PackType::Left);
    if (engine::Input::GetKeyDown(engine::KeyCode::E)) UsePack(PackType::Right);
    if (RunSettingsTavrin::Of(gameObject().world()).developmentKeys &&
        engine::Input::GetKeyDown(engine::KeyCode::Alpha1))
        CollectWeapon(rangedWeaponData);
}

// The signal arrives regardless of the player's state, so it repeats the alive and active test
// that Update makes for the keyboard.
void PlayerTavrin::OnChangeMovementInput(engine::Vector2 delta)
{
    if (IsAlive() && isActiving && mover) mover->OnChangeMovementInput(delta.x, delta.y);
}

void PlayerTavrin::OnChangeRotationInput(engine::Vector2 delta)
{
    if (IsAlive() && isActiving && rotator) rotator->OnChangeRotationInput(delta);
}

// --- roles and looks ---

void PlayerTavrin::SetData(std::shared_ptr<CharacterDataTavrin> data)
{
    // The base class receives the data even when it is null; the models on show are then left as
    // they are.
    CharacterTavrin::SetData(data);
    if (!data) return;
    PoolObjects* pool = PoolObjects::Ins();
    if (!pool) {
        engine::Log::Error("PlayerTavrin: no object pool for the models");
        return;
    }
    // Recycled before the new spawn. Pointers into the old models, such as those in
    // packArmAnimations, must be refreshed by the caller afterwards.
    if (CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get()) body->Recyle();
    currentFullBodyModel = pool->SpawnObject<CharacterFullBodyModelTavrin>(
        data->FullBodyPrefab, fullBodyParent ? &fullBodyParent->transform() : nullptr);
    fullBodyAnimationControl =
        currentFullBodyModel
            ? currentFullBodyModel->GetComponentInChildren<CharacterAnimationControllerTavrin>()
            : nullptr;
    if (CharacterModelTavrin* arms = currentArmModel.Get()) arms->Recyle();
    currentArmModel = pool->SpawnObject<CharacterModelTavrin>(data->ArmPrefab,
                                                              armParent ? &armParent->transform() : nullptr);
    // Pack arms skip these two lookups; EquipPacks collects their PackAnimationTavrin components
    // instead.
    if (!data->IsPack && currentArmModel) {
        GetAnimationController(currentArmModel.Get());
        GetWeapon(currentArmModel.Get());
    }
    if (data->IsHuman) ApplyHumanLook(*data);
}

// Finds the skin in two steps, the equipped record and then the default one in the shop lists, and
// puts its texture on the body and arms. Without a store or a texture the renderers keep the
// texture they have.
void PlayerTavrin::ApplyHumanLook(const CharacterDataTavrin& data)
{
    DataManagerTavrin* store = DataManagerTavrin::Ins();
    std::shared_ptr<engine::Texture> texture;
    if (store) {
        // The cast also gives null when the record is not a skin, which leads to the same fallback
        // as a missing record.
        auto skin = std::dynamic_pointer_cast<SkinDataTavrin>(store->CurrentInventory(InventoryType::Skin));
        if (!skin) {
            // An equipped skin that matches no record falls back to the default one.
            for (const auto& list : store->shopDatas) {
                if (!list || list->Type != InventoryType::Skin) continue;
                skin = std::dynamic_pointer_cast<SkinDataTavrin>(
                    list->Find(store->GetDefaultSkinID(InventoryType::Skin)));
                if (skin) break;
            }
        }
        if (skin && skin->Texture) texture = skin->Texture->Pixels();
        if (!skin)
            engine::Log::Error("PlayerTavrin: no skin record for the equipped skin nor the default one");
    }
    CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get();
    CharacterModelTavrin* arms = currentArmModel.Get();
    if (texture) {
        if (body && body->MainRenderer()) body->MainRenderer()->SetRendererMainTexture(texture);
        // Pack arms keep their own texture; only the full body takes the skin in that case.
        if (!data.IsPack && arms && arms->MainRenderer())
            arms->MainRenderer()->SetRendererMainTexture(texture);
    }
    if (body && store) {
        auto hat = std::dynamic_pointer_cast<HatDataTavrin>(store->CurrentInventory(InventoryType::Hat));
        // A null hat is passed on too, so SetHat also hears of "no hat" when the body is put on
        // again.
        body->SetHat(hat.get());
    }
    if (arms && arms->MainRenderer()) {
        arms->MainRenderer()->TurnOnOffScan(false);
        // Newly spawned arms take the current visibility, so changing equipment while invisible
        // does not reveal the player.
        arms->MainRenderer()->SetVisible(IsVisible());
    }
}

// The attack layers name the opposing team: a seeker's attacker looks for HIDER_LAYER, while
// EquipWeapon gives a hider's attacker SEEKER_LAYER. Both include obstacles and items.
void PlayerTavrin::SetSeekerRole(std::shared_ptr<CharacterDataTavrin> characterData)
{
    currentTeam = Team::Seeker;
    SetData(std::move(characterData));
    gameObject().SetLayer(LayerConstantsTavrin::SEEKER_LAYER);
    if (attacker)
        attacker->SetLayer({LayerConstantsTavrin::OBSTACLE_LAYER, LayerConstantsTavrin::HIDER_LAYER,
                            LayerConstantsTavrin::ITEM_LAYER});
    if (fullBodyParent) fullBodyParent->SetActive(true);
}

// Both branches leave the camera alone, because DelayedStart aims it when play begins.
void PlayerTavrin::SetHiderRole(std::shared_ptr<WeaponDataTavrin> data)
{
    currentTeam = Team::Hider;
    gameObject().SetLayer(LayerConstantsTavrin::HIDER_LAYER);
    if (!data) {
        EquipPacks(false);
    } else {
        EquipWeapon(data, false);
    }
    if (fullBodyParent) fullBodyParent->SetActive(true);
}

void PlayerTavrin::EquipPacks(bool setCameraFollow)
{
    // A swing cut short by the change of arms would otherwise leave this set, and CanUseHands
    // would keep refusing.
    isAttacking = false;
    SetData(packHumanModelData);
    // SetData has just recycled the arms these pointers led to, so the list is emptied and
    // refilled from the new arm model. If no arms were spawned it stays empty and UsePack does
    // nothing.
    packArmAnimations.clear();
    if (CharacterModelTavrin* arms = currentArmModel.Get()) {
        for (PackAnimationTavrin* pack : arms->gameObject().GetComponentsInChildren<PackAnimationTavrin>()) {
            pack->SetOwner(this);
            packArmAnimations.push_back(pack);
        }
        if (setCameraFollow && isActiving) FollowWithCamera(arms->FpsCFT());
    }
    if (attacker) {
        // The listeners are removed before the pointer is dropped, since the attacker can no
        // longer be reached from here afterwards. The null attacker makes the later checks in
        // DelayedStart skip it.
        attacker->OnAttackableObjectInRange.Clear();
        attacker = nullptr;
    }
}

void PlayerTavrin::EquipWeapon(const std::shared_ptr<WeaponDataTavrin>& data, bool setCameraFollow)
{
    // Without data the present equipment stays, which also covers a catalogue that returns no
    // random weapon.
    if (!data) return;
    // The pack arms went back to the pool with their model.
    packArmAnimations.clear();
    if (data->IsMeele) {
        SetData(meleeWeaponHumanModelData);
        if (CharacterModelTavrin* arms = currentArmModel.Get()) {
            // The weapon has to be set on the arms before Weapon() is asked for it; its renderer
            // is then kept so that SetVisible can reach it later.
            arms->SetWeapon(data.get());
            DorskExtension::Common::RecylableObject* held = arms->Weapon();
            weaponRenderer = held ? held->GetComponentInChildren<ModelRendererTavrin>() : nullptr;
            if (ModelRendererTavrin* renderer = weaponRenderer.Get()) renderer->SetVisible(IsVisible());
        }
    } else {
        SetData(rangedWeaponHumanModelData);
    }
    if (attacker) {
        attacker->SetLayer({LayerConstantsTavrin::OBSTACLE_LAYER, LayerConstantsTavrin::SEEKER_LAYER,
                            LayerConstantsTavrin::ITEM_LAYER});
        // Switched on at once, which suits a pick-up during play. For a weapon given before the
        // start, DelayedStart switches the attacker off again until its own unlock.
        attacker->Active(true);
    }
    if (setCameraFollow)
        if (CharacterModelTavrin* arms = currentArmModel.Get()) FollowWithCamera(arms->FpsCFT());
}

void PlayerTavrin::EquipRandomWeapon()
{
    const DataManagerTavrin* store = DataManagerTavrin::Ins();
    if (store) EquipWeapon(store->GetRandomWeaponData(), true);
}

void PlayerTavrin::SetStartWeapon(std::shared_ptr<WeaponDataTavrin> data)
{
    EquipWeapon(data, false);
}

// The shared gate of CollectWeapon and UsePack. A seeker fails it even when active, as does a
// hider in the middle of a swing or a knock-back.
bool PlayerTavrin::CanUseHands() const
{
    return isActiving && IsAlive() && !isAttacking && !isKnockingBack && currentTeam == Team::Hider;
}

void PlayerTavrin::CollectWeapon(std::shared_ptr<WeaponDataTavrin> data)
{
    if (!CanUseHands() || !data) return;
    // Raised before the change of equipment, so listeners run while the old arms are still on.
    OnEquipWeapon.Invoke(data->TimeUse);
    EquipWeapon(data, true);
}

// Stops at the first pack of the requested hand, so one press starts one animation. The list is
// empty while a weapon is held, which makes the buttons harmless then.
void PlayerTavrin::UsePack(PackType packType)
{
    if (!CanUseHands()) return;
    for (PackAnimationTavrin* pack : packArmAnimations) {
        if (pack && pack->GetPackType() == packType) {
            pack->PlayAnimation();
            return;
        }
    }
}

// The flag is stored first because models equipped later read it through IsVisible(). The full
// body's renderer is not touched here.
void PlayerTavrin::SetVisible(bool visible)
{
    SetIsVisible(visible);
    if (CharacterModelTavrin* arms = currentArmModel.Get(); arms && arms->MainRenderer())
        arms->MainRenderer()->SetVisible(visible);
    if (ModelRendererTavrin* renderer = weaponRenderer.Get()) renderer->SetVisible(IsVisible());
}

void PlayerTavrin::FollowWithCamera(engine::Transform* target) const
{
    if (CameraControllerTavrin* cameras = CameraControllerTavrin::Ins())
        cameras->SetCameraFollow(target, false);
}

// The first-person switch comes slightly before the blend ends: a blend of 1.5 s gives a wait of
// 1.3 s. Without a camera controller the engine's default blend time is used.
float PlayerTavrin::TimeChangeCamera() const
{
    const CameraControllerTavrin* cameras = CameraControllerTavrin::Ins();
    const float blend = cameras ? cameras->TimeChangeCamera() : engine::CameraBlender::kDefaultBlendTime;
    return blend - 0.2f;
}

// --- play ---

void PlayerTavrin::ResetAllState(engine::Vector3 startPosition)
{
    // Comes first, because a delayed start left over from the previous match would activate the
    // player after this reset.
    StopPendingRoutines();
    CharacterTavrin::ResetAllState(startPosition);
    isLockedAttack = false;
    if (mainCollider) mainCollider->SetEnabled(true);
    if (armParent) armParent->SetActive(false);
    if (fullBodyParent) fullBodyParent->SetActive(false);
    if (mover) mover->Active(false);
    transform().SetPosition(startPosition);
    if (rotator) rotator->ResetAngle();
    SetIsVisible(true);
    // StartAttack only ever sets this flag, so a new match has to clear it here.
    isSlowDownAttack = false;
}

void PlayerTavrin::FaceYaw(float yaw)
{
    if (rotator) rotator->SnapTo(yaw);
}

void PlayerTavrin::StartPlay()
{
    pendingRoutines.push_back(StartCoroutine(DelayedStart()));
}

engine::Routine PlayerTavrin::DelayedStart()
{
    DataManagerTavrin* store = DataManagerTavrin::Ins();
    if (pet) {
        auto petData =
            store ? std::dynamic_pointer_cast<PetDataTavrin>(store->CurrentInventory(InventoryType::Pet))
                  : nullptr;
        // Called even when petData is null: Setup then returns the previous pet model to the pool
        // and leaves the pet idle.
        pet->Setup(&transform(), petData);
    }
    if (CharacterAnimationControllerTavrin* controller = MainAnimationController()) {
        const int level = engine::PlayerPrefs::GetInt(PlayerPrefsKeysTavrin::AttackSpeedLevelKey, 0);
        controller->SetAttackSpeed(1.f + kAttackSpeedPerLevel * static_cast<float>(level));
    }
    if (mover) {
        mover->ResetMovementSpeed();
        mover->Active(true);
    }
    if (CameraControllerTavrin* cameras = CameraControllerTavrin::Ins()) {
        CharacterModelTavrin* arms = currentArmModel.Get();
        // Without an arm model the camera is given a null target.
        cameras->SetCameraFollow(arms ? arms->FpsCFT() : nullptr, true);
    }
    SetIsVisible(true);
    // Stays set through both waits, so a hider can already walk after the first one while this
    // lock still holds.
    isLockedAttack = true;
    if (attacker) attacker->Active(false);

    const float timeChangeCamera = TimeChangeCamera();
    co_await engine::WaitForSeconds(timeChangeCamera);
    if (armParent) armParent->SetActive(true);
    if (fullBodyParent) fullBodyParent->SetActive(false);
    if (currentTeam == Team::Hider) {
        isActiving = true;
        if (attacker) attacker->Active(true);
    }
    // On a tutorial level there is no second suspension, so the unlock below follows in the same
    // pass.
    if (!IsTutorialLevel())
        co_await engine::WaitForSeconds(ConstantsTavrin::TIME_BLIND_FOLD - timeChangeCamera);
    isLockedAttack = false;
    // Hiders were activated after the first wait; only a seeker still needs it here.
    if (currentTeam == Team::Seeker) {
        isActiving = true;
        if (attacker) attacker->Active(true);
        if (CharacterAnimationControllerTavrin* controller = MainAnimationController())
            controller->ChangeAnimation(CharacterAnimState::Idle);
    }
}

// Finished routines also stay in the list until this call, since nothing else removes their
// handles.
void PlayerTavrin::StopPendingRoutines()
{
    for (const engine::Coroutine& routine : pendingRoutines) StopCoroutine(routine);
    pendingRoutines.clear();
}

void PlayerTavrin::StartAttack(IAttackableObjectTavrin* obj)
{
    CharacterTavrin::StartAttack(obj);
    // One such target is enough: the flag stays set through later attacks until the reset, and Win
    // reads it to choose slow motion.
    if (obj && obj->IsSlowDownWhenAttack()) isSlowDownAttack = true;
}

void PlayerTavrin::OnAttackEvent()
{
    // Tested before the base handling, so an event from a swing that outlasts the player neither
    // lands nor vibrates.
    if (!IsAlive()) return;
    CharacterTavrin::OnAttackEvent();
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins()) match->SoftVibrate();
}

void PlayerTavrin::Win()
{
    CharacterTavrin::Win();
    engine::Log::Info("Slowdown win");
    // The slow motion lasts until VictoryPose sets the scale back to 1.
    if (isSlowDownAttack) engine::Time::SetTimeScale(ConstantsTavrin::TIME_SCALE_DOWN_ATTACK);
    pendingRoutines.push_back(StartCoroutine(VictoryPose()));
}

engine::Routine PlayerTavrin::VictoryPose()
{
    // Counted in real time because Win may have slowed the game: at a scale of 0.5, a second of
    // game time would take two real ones.
    co_await engine::WaitForSecondsRealtime(kVictoryDelay);
    engine::Time::SetTimeScale(1.f);
    // The view leaves first person here: the arms are hidden and the full body shown before the
    // camera turns to its face.
    if (armParent) armParent->SetActive(false);
    if (fullBodyParent) fullBodyParent->SetActive(true);
    if (CharacterFullBodyModelTavrin* body = currentFullBodyModel.Get()) FollowWithCamera(body->FaceCFT());
    if (CharacterAnimationControllerTavrin* controller = fullBodyAnimationControl.Get())
        controller->ChangeAnimation(CharacterAnimState::Win);
}

void PlayerTavrin::BeKilled(CharacterTavrin* agent)
{
    CharacterTavrin::BeKilled(agent);
    if (mover) mover->Active(false);
    if (mainCollider) mainCollider->SetEnabled(false);
    if (armParent) armParent->SetActive(false);
    // Only a bot moves the camera and is told of the catch; another killer, or null, goes straight
    // to the end of the match.
    if (auto* bot = dynamic_cast<BotTavrin*>(agent)) {
        // The camera turns to the face of the bot that caught the player.
        if (CameraControllerTavrin* cameras = CameraControllerTavrin::Ins())
            cameras->SetCameraFollow(bot->FaceCFT(), true);
        bot->OnCatchPlayer();
    }
    if (GamePlayControllerTavrin* match = GamePlayControllerTavrin::Ins())
        match->FinishGame(Opposite(currentTeam));
}

void PlayerTavrin::Revive()
{
    CharacterTavrin::Revive();
    if (armParent) armParent->SetActive(true);
    // Has to come before StartPlay, which takes its camera target and animation controller from
    // the arms in place. A hider who died with a weapon comes back with packs, and then goes
    // through the whole delayed start, waits included.
    if (currentTeam == Team::Hider) EquipPacks(false);
    StartPlay();
}

void PlayerTavrin::KnockBack(CharacterTavrin* agent)
{
    (void)agent;
    LogNotImplemented("KnockBack");
}

void PlayerTavrin::GetStun(CharacterTavrin* agent)
{
    (void)agent;
    LogNotImplemented("GetStun");
}
