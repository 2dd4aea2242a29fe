#include "content/MainScene.h"

#include "content/DataCatalogues.h"
#include "content/Playground.h"
#include "content/ServiceManagers.h"
#include "content/animation/AnimatorControllers.h"
#include "content/art/ArtLibrary.h"
#include "content/art/SoundBank.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/RenderSystem.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Services/AudioManager.h"

namespace content {

namespace {

void AddMainCamera(engine::World& world)
{
    engine::GameObject& object = world.CreateGameObject("Main Camera");
    object.SetTag(engine::Camera::kMainCameraTag);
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
    audio.audioItemPrefab = engine::MakePrefab("AudioItem", [](engine::GameObject& item) {
        item.AddComponent<engine::AudioSource>();
        item.AddComponent<AudioItem>();
    });
    audio.defaultAudioItemAmout = 8;
    audio.SFXClips = sounds.effects;
    audio.BGMusicClips = sounds.music;
    audio.buttonClickAudio = sounds.buttonClick;
}

}  // namespace

void BuildMainScene(engine::Scene&)
{
    engine::World& world = engine::World::Get();
    RegisterAnimatorControllers(ContentDirectory());
    AddMainCamera(world);
    world.CreateGameObject("PoolObjects").AddComponent<DorskExtension::Common::PoolObjects>();
    AddAudioManager(world);
    AddServiceManagers(world);
    AddDataManager(world.CreateGameObject("DataManager"));
    ArtLibrary::RegisterUiSprites(world.Subsystem<engine::RenderSystem>().ui());
    // Until matches are played, the window shows the current level as a playground.
    world.CreateGameObject("Playground").AddComponent<Playground>();
}

}  // namespace content
