/*
 * Builds the start-up scene in one pass: camera, object pool, audio, services, data store, virtual
 * cameras and finally the match objects. The order matters where one step uses another's result:
 * AddMatch needs the data store for the player's weapon list, and within it the roster must exist
 * before the match controller can point to it. The objects go into the current engine::World and
 * find each other through the pointers and lists set here.
 */
#include "content/MainScene.h"

#include "content/DataCatalogues.h"
#include "content/ServiceManagers.h"
#include "content/animation/AnimatorControllers.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SoundBank.h"
#include "content/screens/HudScreens.h"
#include "content/screens/MetaScreens.h"
#include "content/templates/BotTemplates.h"
#include "content/templates/PlayerTemplate.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/particles/ParticleRenderer.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/DorskExtension/GUI/GUIController.h"
#include "game/Scripts/Characters/CameraControllerTavrin.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/GUI/AppManagerTavrin.h"
#include "game/Scripts/GUI/BackKeyTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/GamePlayControllerTavrin.h"
#include "game/Scripts/Services/AudioManager.h"

namespace content {

namespace {

void AddMainCamera(engine::World& world)
{
    engine::GameObject& object = world.CreateGameObject("Main Camera");
    object.SetTag(engine::Camera::kMainCameraTag);
    // The same position and target as both virtual cameras get in AddCameras, so the picture
    // starts from the view they start with.
    object.transform().SetPosition({0.f, 14.f, -12.f});
    object.transform().LookAt({0.f, 0.f, 0.f});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.53f, 0.75f, 0.93f, 1.f});
    object.AddComponent<engine::CameraBlender>();
}

void AddAudioManager(engine::World& world)
{
    engine::GameObject& object = world.CreateGameObject("AudioManager");
    auto& audio = object.AddComponent<AudioManager>();
    const SoundBank& sounds = SoundBank::Get();
    audio.mainMixer = engine::AudioMixer::CreateDefault();
    // The audio item is given as a function that adds its components, so no sample item has to
    // stand in the scene.
    audio.audioItemPrefab = engine::MakePrefab("AudioItem", [](engine::GameObject& item) {
        item.AddComponent<engine::AudioSource>();
        item.AddComponent<AudioItem>();
    });
    audio.defaultAudioItemAmout = 8;
    audio.SFXClips = sounds.effects;
    audio.BGMusicClips = sounds.music;
    audio.buttonClickAudio = sounds.buttonClick;
}

// Two virtual cameras the controller switches between, so every change of view is a blend.
void AddCameras(engine::World& world)
{
    engine::GameObject& rig = world.CreateGameObject("VirtualCameras");
    // Made before the loop, which adds each virtual camera to the controller's list; the list
    // therefore keeps the order of the names, "CM vcam1" first.
    auto& controller = world.CreateGameObject("CameraController").AddComponent<CameraControllerTavrin>();
    for (const char* name : {"CM vcam1", "CM vcam2"}) {
        engine::GameObject& object = world.CreateGameObject(name, &rig.transform());
        object.transform().SetPosition({0.f, 14.f, -12.f});
        object.transform().LookAt({0.f, 0.f, 0.f});
        controller.cameras.emplace_back(&object.AddComponent<engine::VirtualCamera>());
    }
    world.CreateGameObject("Particles").AddComponent<engine::ParticleRenderer>();
}

void AddMatch(engine::World& world, const DataManagerTavrin& data)
{
    engine::GameObject& screens = world.CreateGameObject("GUIController");
    screens.AddComponent<DorskExtension::GUI::GUIController>();
    screens.AddComponent<BackKeyTavrin>();
    RegisterHudScreens();
    RegisterMetaScreens();
    engine::GameObject& roster = world.CreateGameObject("GameCharactersController");
    GameCharactersControllerTavrin& characters = BotTemplates::AddRoster(roster);
    auto& match = world.CreateGameObject("GamePlayController").AddComponent<GamePlayControllerTavrin>();
    // The weapon list is null when the data store failed to load it, and is passed on as it
    // stands.
    match.player = &BuildPlayer(world, data.listWeaponData);
    match.charactersController = &characters;
    const auto& music = SoundBank::Get().music;
    // The home tune comes first; then the seeker's and the hider's.
    for (size_t i = 1; i < music.size() && match.bgAudios.size() < 2; ++i) match.bgAudios.push_back(music[i]);
    AddLoadingView(world);
    world.CreateGameObject("AppManager").AddComponent<AppManagerTavrin>();
}

}  // namespace

void BuildMainScene(engine::Scene&)
{
    // The scene parameter is not used; the objects are created through the world.
    engine::World& world = engine::World::Get();
    RegisterAnimatorControllers(ContentDirectory());
    AddMainCamera(world);
    world.CreateGameObject("PoolObjects").AddComponent<DorskExtension::Common::PoolObjects>();
    AddAudioManager(world);
    AddServiceManagers(world);
    // The store comes back even if its data could not be read, so the rest of the scene is built
    // either way and the error stays with the store.
    DataManagerTavrin& data = AddDataManager(world.CreateGameObject("DataManager"));
    ArtLibrary::RegisterUiSprites(world.Subsystem<engine::RenderSystem>().ui());
    AddCameras(world);
    AddMatch(world, data);
}

}  // namespace content
