/*
 * Shows one level as a running scene with bots, a player to walk and a HUD. Start subscribes to
 * the map's start and runs LoadLevel, which waits for the data store, chooses a level, loads its
 * scene and calls Populate, BuildHud and PlaceBots. PlaceBots is tried from several places and
 * acts only when roster, map and level are all there. It sets playing_, which OnTeamWin clears
 * before NextRound waits and places the bots again. Update moves the player and the camera anchor
 * separately from these rounds.
 */
#include "content/Playground.h"

#include <algorithm>
#include <optional>
#include <string>

#include "content/templates/ArrowTemplate.h"
#include "content/templates/BotTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/DevTools/FpsLogger.h"
#include "game/Scripts/Combat/RangedAttackerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/RunSettingsTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/LayerConstantsTavrin.h"
#include "game/Scripts/Match/LevelData.h"
#include "game/Scripts/Match/MapTavrin.h"

namespace content {

namespace {

using engine::ui::RectTransform;

RectTransform& UiObject(engine::World& world, const std::string& name, engine::Transform& parent,
                        engine::Vector2 size)
{
    // The object is created with a RectTransform as its transform, which is what makes the cast on
    // the next line valid.
    engine::GameObject& object = world.CreateGameObjectWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(object.transform());
    rect.SetSizeDelta(size);
    return rect;
}

// Gives the viewing direction along the ground at unit length: (0, -0.6, 0.8) becomes (0, 0, 1).
// The transform must not look straight up or down, as nothing would be left to normalise.
engine::Vector3 FlatForward(const engine::Transform& transform)
{
    engine::Vector3 forward = transform.forward();
    forward.y = 0.f;
    return engine::Normalize(forward);
}

}  // namespace

void Playground::Start()
{
    // Subscribed before the level is loaded, so the start of its map cannot be missed.
    MapTavrin::OnMapStart.Add(this, &Playground::OnMapStart);
    StartCoroutine(LoadLevel());
}

void Playground::OnDestroy()
{
    MapTavrin::OnMapStart.RemoveAll(this);
    // There is no roster if Populate never got as far as making one.
    if (GameCharactersControllerTavrin* roster = roster_) roster->OnTeamWin.RemoveAll(this);
}

void Playground::OnMapStart(MapTavrin* map)
{
    map_ = map;
    PlaceBots();
}

// Once both the map has started and the cast exists, whichever comes last.
void Playground::PlaceBots()
{
    GameCharactersControllerTavrin* roster = roster_;
    MapTavrin* map = map_;
    // The first caller to arrive finds something missing and leaves quietly; the later one does
    // the work. NextRound comes through here too, with everything normally in place.
    if (!roster || !map || !level_) return;
    // The player's side gets one bot more, standing in for the player.
    const bool playerSeeks = level_->PlayerTeam == Team::Seeker;
    roster->SetPlayerTeam(level_->PlayerTeam);
    // With 5 hiders and 1 seeker in the level, a seeking player gives 5 and 2, a hiding player 6
    // and 1.
    roster->CreateCharacters(*map, level_->NumOfHider + (playerSeeks ? 0 : 1),
                             level_->NumOfSeeker + (playerSeeks ? 1 : 0));
    roster->CallAllCharacterToPlay();
    // Set last: from here on Update refreshes the opponents and a win is accepted.
    playing_ = true;
}

void Playground::OnTeamWin(Team winTeam)
{
    if (!playing_) return;
    // Cleared before anything else, so a second win reported during the celebration cannot start a
    // second NextRound. PlaceBots sets it again.
    playing_ = false;
    if (GameCharactersControllerTavrin* roster = roster_) roster->FinishGame(winTeam);
    StartCoroutine(NextRound());
}

engine::Routine Playground::NextRound()
{
    co_await engine::WaitForSeconds(TIME_NEXT_ROUND);
    PlaceBots();
}

engine::Routine Playground::LoadLevel()
{
    auto dataReady = [] {
        const DataManagerTavrin* data = DataManagerTavrin::Ins();
        // The wait also ends when there is no store or when its loading failed; without these two
        // cases the coroutine would never go on.
        return data == nullptr || data->IsDataLoaded() || !data->LoadError().empty();
    };
    co_await engine::WaitUntil(dataReady);
    // The wait may have ended without a store, so the pointer is tested again in the lines below.
    const DataManagerTavrin* data = DataManagerTavrin::Ins();
    const LevelData* level = data ? data->CurrentLevelData() : nullptr;
    const std::optional<int> chosen = RunSettingsTavrin::Of(gameObject().world()).levelOverride;
    // An override below zero is ignored and the current level stays. An empty list has to be ruled
    // out here, because size() - 1 would wrap around to a huge number.
    if (data && data->levelDatas && !data->levelDatas->Datas.empty() && chosen && *chosen >= 0) {
        const auto& levels = data->levelDatas->Datas;
        // Too large an index is held at the last level: with 12 levels, 40 gives index 11.
        level = &levels[std::min<size_t>(static_cast<size_t>(*chosen), levels.size() - 1)];
    }
    if (!level) co_return;
    // A bare pointer to a level this class does not own, so the level must stay in place as long
    // as PlaceBots can run.
    level_ = level;
    std::shared_ptr<engine::AsyncOperation> loading = engine::SceneManager::LoadSceneAsync(level->SceneName);
    if (!loading) co_return;
    while (!loading->isDone()) co_await engine::NextFrame();
    // Only the first root object is searched for spawn points. If the scene came out empty, the
    // HUD is still built but there are no bots and no player.
    if (engine::Scene* scene = engine::SceneManager::GetSceneByName(level->SceneName);
        scene && !scene->rootObjects().empty()) {
        Populate(*scene->rootObjects().front());
    }
    BuildHud();
    PlaceBots();
}

engine::GameObject& Playground::SpawnCharacter(const char* prefabPath, engine::Transform& point,
                                               engine::Transform& parent)
{
    engine::World& world = gameObject().world();
    // The body is an empty parent and the model is hung below it, so components added by the
    // caller sit on the body. If the prefab cannot be loaded, the body is still returned, without
    // a model.
    engine::GameObject& body = world.CreateGameObject("Character", &parent);
    body.transform().SetPosition(point.position());
    body.transform().SetRotation(engine::Euler(0.f, engine::Random::Range(0.f, 360.f), 0.f));
    if (auto prefab = engine::Resources::Load<engine::Prefab>(prefabPath)) {
        world.Instantiate(*prefab, &body.transform());
    }
    return body;
}

void Playground::Populate(engine::GameObject& map)
{
    // Without spawn points no roster is made, so PlaceBots keeps returning early.
    engine::Transform* spawns = map.transform().Find("SpawnPoints");
    if (!spawns) {
        engine::Log::Warning("Playground: the map has no spawn points");
        return;
    }
    // Characters live under the main scene, so unloading the map does not take them.
    engine::GameObject& cast = gameObject().world().CreateGameObject("PlaygroundCast");
    engine::GameObject& characters = gameObject().world().CreateGameObject("Characters", &cast.transform());
    GameCharactersControllerTavrin& roster = BotTemplates::AddRoster(characters);
    roster.OnTeamWin.Add(this, &Playground::OnTeamWin);
    roster_ = &roster;
    // The player's spawn point is optional: without it the bots still play, and Update stops early
    // because player_ is empty.
    if (engine::Transform* start = spawns->Find("Player")) {
        engine::GameObject& player =
            SpawnCharacter("Prefabs/Characters/Human/FullBody", *start, cast.transform());
        player.SetName("Player");
        // Replaces the random turn given by SpawnCharacter, so the player starts facing along +z.
        player.transform().SetRotation(engine::QuaternionIdentity);
        auto& agent = player.AddComponent<engine::NavMeshAgent>();
        // Update turns the player itself, and the agent must not turn it as well.
        agent.SetUpdateRotation(false);
        agent.SetRadius(0.4f);
        agent.SetSeparation(true);
        player_ = &player;
        if (RunSettingsTavrin::Of(gameObject().world()).developmentKeys) GiveBow(player);

        // The camera follows this anchor instead of the player. Update walks relative to the
        // camera, so a camera that swung with the player's turns would keep bending the walking
        // direction.
        engine::GameObject& anchor = gameObject().world().CreateGameObject("CameraAnchor");
        anchor.transform().SetPosition(player.transform().position());
        cameraAnchor_ = &anchor;
        // From behind and above, tilted so that the way ahead fills the screen, not the ground below.
        engine::GameObject& ahead = gameObject().world().CreateGameObject("LookAhead", &anchor.transform());
        ahead.transform().SetLocalPosition({0.f, 0.6f, 2.5f});
        engine::GameObject& follow = gameObject().world().CreateGameObject("FollowCamera");
        auto& camera = follow.AddComponent<engine::VirtualCamera>();
        camera.SetFollow(&anchor.transform());
        camera.SetLookAt(&ahead.transform());
        camera.SetFollowOffset({0.f, 7.5f, -6.5f});
        camera.SetPriority(20);
    }
}

void Playground::GiveBow(engine::GameObject& player)
{
    engine::World& world = gameObject().world();
    engine::GameObject& bow = world.CreateGameObject("Bow", &player.transform());
    bow.transform().SetLocalPosition({0.f, 1.2f, 0.f});
    // The muzzle hangs 0.6 in front of the bow, and the bow hangs on the player, so both turn with
    // the player and the shot starts ahead of the body.
    engine::GameObject& muzzle = world.CreateGameObject("Muzzle", &bow.transform());
    muzzle.transform().SetLocalPosition({0.f, 0.f, 0.6f});
    auto& ranged = bow.AddComponent<RangedAttackerTavrin>();
    ranged.arrow = ArrowTemplate();
    ranged.shootPosition = &muzzle.transform();
    ranged.range = 10.f;
    ranged.shootForce = 3.f;
    ranged.timeDelaySpawnArrow = 0.3f;
    ranged.SetLayer({LayerConstantsTavrin::OBSTACLE_LAYER});
    // Switched on last, when the arrow, the muzzle and the ranges are set.
    ranged.Active(true);
}

void Playground::Update()
{
    if (GameCharactersControllerTavrin* roster = roster_; roster && playing_)
        roster->CheckAndSetNearestOpponent();
    engine::GameObject* player = player_;
    if (!player) return;
    // Copied before the move below, so the anchor takes the position the player had when this
    // Update began.
    if (engine::GameObject* anchor = cameraAnchor_)
        anchor->transform().SetPosition(player->transform().position());
    // The keys are read first, and a stick pushed beyond the small dead zone replaces them; the
    // two are not added up.
    engine::Vector2 input(engine::Input::GetAxis("Horizontal"), engine::Input::GetAxis("Vertical"));
    if (engine::ui::Joystick* stick = joystick_; stick && glm::length(stick->Direction()) > 0.01f)
        input = stick->Direction();
    // Leaves before the normalising below, which needs a direction, and lets the player keep the
    // last facing when standing still.
    if (glm::length(input) < 0.01f) return;
    // Walk relative to the camera, so "up" on the stick is away from the viewer.
    engine::Camera* camera = engine::Camera::main();
    engine::Vector3 forward = camera ? FlatForward(camera->transform()) : engine::Vector3(0.f, 0.f, 1.f);
    // A quarter turn of forward on the ground: (0, 0, 1) gives (1, 0, 0).
    engine::Vector3 right(forward.z, 0.f, -forward.x);
    // Normalised, so a diagonal (1, 1) is no faster than straight ahead; a stick pushed halfway
    // also walks at full speed.
    engine::Vector3 direction = engine::Normalize(forward * input.y + right * input.x);
    if (auto* agent = player->GetComponent<engine::NavMeshAgent>()) {
        // Scaled by the frame time: at speed 4 and a frame of 0.02 seconds the step is 0.08 units.
        agent->Move(direction * playerSpeed * engine::Time::deltaTime());
    }
    player->transform().SetRotation(engine::LookRotation(direction));
}

void Playground::BuildHud()
{
    engine::World& world = gameObject().world();
    engine::GameObject& canvasObject = world.CreateGameObjectWith<RectTransform>("HUD");
    canvasObject.AddComponent<engine::ui::Canvas>();
    auto& root = static_cast<RectTransform&>(canvasObject.transform());

    RectTransform& title = UiObject(world, "Title", root, {900.f, 120.f});
    title.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    title.SetAnchoredPosition({0.f, -110.f});
    auto& titleText = title.gameObject().AddComponent<engine::ui::Text>();
    titleText.SetText("Tavrin");
    titleText.SetFontSize(84);
    titleText.SetAlignment(engine::ui::TextAnchor::MiddleCenter);

    // The read-out sits on a dark panel: green or red text alone is lost on some floor colours.
    RectTransform& fpsPanel = UiObject(world, "FpsPanel", root, {230.f, 60.f});
    fpsPanel.SetAnchors({1.f, 1.f}, {1.f, 1.f});
    fpsPanel.SetAnchoredPosition({-135.f, -40.f});
    auto& panelImage = fpsPanel.gameObject().AddComponent<engine::ui::Image>();
    panelImage.SetColor({0.f, 0.f, 0.f, 0.55f});
    panelImage.SetRaycastTarget(false);
    RectTransform& fps = UiObject(world, "Fps", fpsPanel, {0.f, 0.f});
    // Anchored to all four corners with no extra size, so the text fills the panel whatever its
    // size.
    fps.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    auto& fpsText = fps.gameObject().AddComponent<engine::ui::Text>();
    fpsText.SetFontSize(36);
    fpsText.SetAlignment(engine::ui::TextAnchor::MiddleCenter);
    fpsText.SetRaycastTarget(false);
    fps.gameObject().AddComponent<DorskExtension::DevTools::FpsLogger>().fpsText = &fpsText;

    // The joystick area covers the lower half of the screen; the stick appears under the finger.
    RectTransform& area = UiObject(world, "JoystickArea", root, {0.f, 0.f});
    area.SetAnchors({0.f, 0.f}, {1.f, 0.5f});
    auto& areaImage = area.gameObject().AddComponent<engine::ui::Image>();
    // Fully transparent, yet still a raycast target, unlike the images of the ring and the knob:
    // this is the surface that catches the finger.
    areaImage.SetColor({1.f, 1.f, 1.f, 0.f});
    RectTransform& ring = UiObject(world, "Background", area, {300.f, 300.f});
    auto& ringImage = ring.gameObject().AddComponent<engine::ui::Image>();
    ringImage.SetSprite(engine::ui::Sprite{"UI/JoystickRing", {300.f, 300.f}});
    // The ring must not take the touch, which has to reach the area below it, where the Joystick
    // component sits. The same goes for the knob.
    ringImage.SetRaycastTarget(false);
    RectTransform& knob = UiObject(world, "Handle", ring, {130.f, 130.f});
    auto& knobImage = knob.gameObject().AddComponent<engine::ui::Image>();
    knobImage.SetSprite(engine::ui::Sprite{"UI/JoystickKnob", {130.f, 130.f}});
    knobImage.SetRaycastTarget(false);
    auto& stick = area.gameObject().AddComponent<engine::ui::Joystick>();
    stick.SetBackground(&ring);
    stick.SetHandle(&knob);
    stick.SetFloating(true);
    // Until this is set, Update works with the keys alone.
    joystick_ = &stick;
}

}  // namespace content
