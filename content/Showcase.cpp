/*
 * Stages worlds for pictures: a match in a loaded level, or figures on a small lawn. Match reads
 * the map, steps the world until the level's scene is up, places the characters on open floor,
 * adds a following camera and, if asked, the match screen, then runs the closing frames. Lineup
 * and Poses build on AddLawn and leave running frames to the caller. All three dress their figures
 * through Character and add their own main camera, so two of them on one world would leave two
 * cameras with the main tag.
 */
#include "content/Showcase.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/DataCatalogues.h"
#include "content/LevelScenes.h"
#include "content/animation/AnimatorControllers.h"
#include "content/art/ArtLibrary.h"
#include "content/art/ArtTextures.h"
#include "content/levels/LevelMap.h"
#include "content/screens/HudScreens.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBlender.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/particles/ParticleRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "game/Scripts/Characters/ModelRendererTavrin.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/GUI/GamePlayGUITavrin.h"
#include "game/Scripts/GUI/GameStatusBarTavrin.h"
#include "game/Scripts/GUI/StartGameCountDownTavrin.h"

namespace content {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

// These names go to CharacterTemplates, whose result is dereferenced unchecked, so each must be
// one it knows.
const char* const kHats[] = {"Cap", "Crown", "Beanie", "Tophat", "Viking", "Wizard", "Halo"};
const char* const kPets[] = {"Slime", "Pup", "Kitty", "Owl", "Dragon"};

// The index picks the look, so the same index gives the same figure. Ghosts cycle through three
// styles; humans cycle through the seven hats and, in steps of five, through the skins. The index
// must not be negative, as its remainder is cast straight to a style.
GameObject& Character(engine::World& world, bool ghost, int index)
{
    auto prefab = ghost ? CharacterTemplates::GhostFullBody(static_cast<GhostStyle>(index % 3), "Ghost")
                        : CharacterTemplates::HumanFullBody();
    GameObject& body = world.Instantiate(*prefab);
    if (!ghost) {
        auto hat = CharacterTemplates::Hat(kHats[index % std::size(kHats)]);
        // A body without this child path simply stays bareheaded.
        if (Transform* slot = body.transform().Find("Body/HatParent")) world.Instantiate(*hat, slot);
        const auto& skins = ArtTextures::SkinNames();
        // The empty check also guards the remainder below against a zero divisor. With 12 skins,
        // indices 1, 2 and 3 would take skins 8, 1 and 6, so neighbours differ.
        if (auto* look = body.GetComponentInChildren<ModelRendererTavrin>(); look && !skins.empty())
            look->SetRendererMainTexture(
                ArtTextures::Skin(skins[static_cast<size_t>(index * 5 + 3) % skins.size()]));
    }
    return body;
}

// Open floor: not within half a metre of any wall, obstacle or box of the map.
bool IsOpen(const LevelMap& map, Vector3 point)
{
    // The map is centred on the origin. One metre is kept free along its edge: a 20 m wide map
    // accepts x from -9 to 9.
    const float halfX = map.size.x / 2.f - 1.f, halfZ = map.size.y / 2.f - 1.f;
    if (std::abs(point.x) > halfX || std::abs(point.z) > halfZ) return false;
    for (const auto* boxes : {&map.walls, &map.obstacles, &map.boxes, &map.platforms}) {
        for (const LevelMap::Box& box : *boxes) {
            // Growing the box by the margin reduces the check to a point inside a box: a box 1 m
            // wide at x = 0 blocks x between -1.1 and 1.1. Height is not compared, so a raised box
            // blocks the floor under it too.
            const Vector3 half = box.size / 2.f + Vector3(0.6f);
            const Vector3 d = glm::abs(point - box.position);
            if (d.x < half.x && d.z < half.z) return false;
        }
    }
    return true;
}

// The game's own match screen as play shows it: the stick, the timer, the head count with the
// seekers' faces, the pause button, the packs and the skills (the first match's tips and the start
// count are gone by then).
void AddHud(engine::World& world, int seekers, int hiders)
{
    // The screens are registered first because the load below looks the prefab up by its path.
    RegisterHudScreens();
    ArtLibrary::RegisterUiSprites(world.Subsystem<engine::RenderSystem>().ui());
    const auto prefab =
        engine::Resources::Load<engine::Prefab>(std::string("GUI/") + GUINamesTavrin::GamePlay);
    // Without the prefab, or its component below, the picture goes on without a match screen.
    if (!prefab) return;
    GameObject& object = engine::ui::RectTransform::Instantiate(*prefab, nullptr);
    auto* screen = object.GetComponent<GamePlayGUITavrin>();
    if (!screen) return;
    screen->tutorialGroup->SetActive(false);
    screen->startGameCountDown->gameObject().SetActive(false);
    screen->playTimer->CountDown(44, {});
    GameStatusBarTavrin& bar = *screen->statusBar;
    bar.numOfSeekerText->SetText(std::to_string(seekers));
    bar.numOfHiderText->SetText(std::to_string(hiders));
    // The bar shows the hiders' share of all characters: 6 hiders and 6 seekers fill half. The
    // maximum with 1 avoids dividing by zero when both counts are zero.
    bar.progressBar->SetFillAmount(static_cast<float>(hiders) /
                                   static_cast<float>(std::max(seekers + hiders, 1)));
    // Shows one face per seeker. The loop is bound by the images, so more seekers than images just
    // shows them all.
    for (size_t i = 0; i < bar.seekerAvatarImages.size(); ++i)
        bar.seekerAvatarImages[i]->gameObject().SetActive(static_cast<int>(i) < seekers);
}

void AddMainCamera(engine::World& world)
{
    // No position is set here, unlike on the lawn: Match describes its view with a virtual camera
    // instead.
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<engine::CameraBlender>();
}

}  // namespace

void Showcase::Step(engine::World& world, engine::SteppedClock& clock, float seconds)
{
    // Time moves before each frame, so the frame sees the new time. A length of 1/60 runs exactly
    // one frame, zero runs none, and a part of a frame is rounded up to a whole one.
    for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
        clock.Advance(1.0 / 60.0);
        world.RunFrame();
    }
}

bool Showcase::Match(engine::World& world, engine::SteppedClock& clock, const MatchShot& shot,
                     std::string* error)
{
    // Read before anything is added, so a level whose map cannot be read leaves the world
    // untouched. The map is needed later for the spawn and the open floor.
    const auto map = LevelMap::LoadFromFile(LevelMapFile(shot.level, ContentDirectory()), error);
    if (!map) return false;
    // The loaders have to be in place before the scene load starts, as the level's objects draw on
    // them.
    RegisterLevelScenes();
    ArtLibrary::RegisterArt();
    RegisterAnimatorControllers(ContentDirectory());
    AddMainCamera(world);
    const auto load = engine::SceneManager::LoadSceneAsync(shot.level);
    // One frame per pass, at most 600, which is ten seconds of game time. A null load skips the
    // loop and is reported below in the same way as a load that never finishes.
    for (int i = 0; i < 600 && load && !load->isDone(); ++i) Step(world, clock, 1.f / 60.f);
    if (!load || !load->isDone()) {
        if (error) *error = shot.level + ": the level's scene did not load";
        return false;
    }

    // The player faces north (+Z), into the map; the others stand on open floor ahead of it.
    // A few steps in from the spawn, which often stands against the outer wall.
    Vector3 start = map->playerSpawn;
    // The longest step is tried first; if none of the three lands on open floor, the player stays
    // at the spawn itself.
    for (float ahead : {4.f, 3.f, 2.f})
        if (IsOpen(*map, map->playerSpawn + Vector3(0.f, 0.f, ahead))) {
            start = map->playerSpawn + Vector3(0.f, 0.f, ahead);
            break;
        }
    GameObject& player = Character(world, shot.seeker, 0);
    player.transform().SetPosition(start);
    // The effect, when there is one, takes the first spot.
    const int wanted = shot.characters - 1 + (shot.effect.empty() ? 0 : 1);
    std::vector<Vector3> spots;
    // Rows run from 2.5 m to 14.4 m ahead, eight in all with five places each, so at most 40
    // spots. A crowded map yields fewer than wanted, and the picture then has fewer characters
    // without an error.
    for (float forward = 2.5f; forward < 16.f && static_cast<int>(spots.size()) < wanted; forward += 1.7f) {
        for (float side : {0.f, -2.2f, 2.2f, -4.4f, 4.4f}) {
            // Each row shifts sideways with distance, from -0.5 m in the first to about 4.3 m in
            // the last, so figures do not stand straight behind one another.
            const Vector3 spot = start + Vector3(side + 0.4f * forward - 1.5f, 0.f, forward);
            if (IsOpen(*map, spot) && static_cast<int>(spots.size()) < wanted) spots.push_back(spot);
        }
    }
    world.CreateGameObject("Particles").AddComponent<engine::ParticleRenderer>();
    // The player is counted here, the others as they are placed, so the match screen shows who is
    // really there.
    int seekers = shot.seeker ? 1 : 0, hiders = shot.seeker ? 0 : 1;
    for (size_t i = 0; i < spots.size(); ++i) {
        // The effect uses up the first spot but plays at a fixed point near the player. The spot
        // itself stays empty, which keeps a character from standing there.
        if (i == 0 && !shot.effect.empty()) {
            // Where the one just caught stood: a couple of metres ahead, in plain view.
            if (auto effect = MatchTemplates::Effect(shot.effect))
                world.Instantiate(*effect, start + Vector3(0.f, 0.9f, 2.2f), engine::QuaternionIdentity);
            continue;
        }
        // Around a hider, even spots get ghosts: 11 others make 6 ghosts and 5 hiders, so the
        // screen reads 6 against 6 with the player. Around a seeker, all the others are hiders.
        const bool ghost = !shot.seeker && i % 2 == 0;
        ++(ghost ? seekers : hiders);
        // Index 0 went to the player, so the others start at 1.
        GameObject& other = Character(world, ghost, static_cast<int>(i) + 1);
        other.transform().SetPosition(spots[i]);
        // 47 shares no factor with 360, so no two of these figures face the same way.
        other.transform().SetRotation(engine::Euler(0.f, 150.f + static_cast<float>(i) * 47.f, 0.f));
        if (shot.scan) {
            if (auto* look = other.GetComponentInChildren<ModelRendererTavrin>()) look->TurnOnOffScan(true);
        }
    }

    // From behind and above, tilted so that the way ahead fills the screen.
    GameObject& anchor = world.CreateGameObject("CameraAnchor");
    // The camera follows this fixed anchor and not the player, so the framing holds even if the
    // player's object moves.
    anchor.transform().SetPosition(start);
    GameObject& ahead = world.CreateGameObject("LookAhead", &anchor.transform());
    // As a child of the anchor, this point is 2.5 m ahead of it. Seen from 7.5 m up and 6.5 m
    // behind, the view drops 6.9 m over 9 m, a tilt of about 37 degrees.
    ahead.transform().SetLocalPosition({0.f, 0.6f, 2.5f});
    auto& follow = world.CreateGameObject("FollowCamera").AddComponent<engine::VirtualCamera>();
    follow.SetFollow(&anchor.transform());
    follow.SetLookAt(&ahead.transform());
    follow.SetFollowOffset({0.f, 7.5f, -6.5f});
    follow.SetPriority(20);
    if (shot.hud) AddHud(world, seekers, hiders);
    // With an effect, the length run here is the age at which the burst is caught; without one,
    // half a second lets the scene settle.
    Step(world, clock, shot.effect.empty() ? 0.5f : shot.effectSeconds);
    return true;
}

namespace {

// A sunny lawn and a camera in front of it, looking at the middle of a row standing around z = 1.
void AddLawn(engine::World& world)
{
    // The lawn scenes do not pass through Match, so they register art and animators themselves,
    // before any figure is created.
    ArtLibrary::RegisterArt();
    RegisterAnimatorControllers(ContentDirectory());
    engine::RenderSystem& render = world.Subsystem<engine::RenderSystem>();
    engine::LightSettings& light = render.light();
    // Points down and away from the camera, so the sides turned towards the viewer are lit.
    light.direction = glm::normalize(Vector3(-0.5f, -1.f, 0.7f));
    light.shadowDistance = 20.f;

    GameObject& ground = world.CreateGameObject("Lawn");
    ground.AddComponent<engine::MeshFilter>(engine::MeshFactory::Plane({40.f, 40.f}));
    auto grass = engine::Material::Create(engine::Material::kLitShader, "Lawn");
    grass->SetColor({0.47f, 0.70f, 0.40f, 1.f});
    grass->SetInt("_Pattern", 3);
    grass->SetFloat("_PatternScale", 1.f);
    grass->SetColor("_PatternColor", {0.52f, 0.76f, 0.44f, 1.f});
    ground.AddComponent<engine::MeshRenderer>(grass);
    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::kMainCameraTag);
    cameraObject.transform().SetPosition({0.f, 3.6f, -6.8f});
    cameraObject.transform().LookAt({0.f, 0.3f, 0.9f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetBackgroundColor({0.53f, 0.75f, 0.93f, 1.f});
}

}  // namespace

void Showcase::Lineup(engine::World& world)
{
    AddLawn(world);
    // Ghosts behind, hiders in front of them, pets at their feet; everyone faces the camera (-Z).
    for (int i = 0; i < 6; ++i) {
        const bool ghost = i < 3;
        // Both rows count their index from 0 to 2, giving one ghost of each style and three
        // different hats.
        GameObject& body = Character(world, ghost, ghost ? i : i - 3);
        const float column = static_cast<float>(i % 3) - 1.f;
        // Ghosts stand at x = -1.35, 0 and 1.35, hiders at -0.7, 0.65 and 2, so the front row
        // fills the gaps and does not hide the back one.
        body.transform().SetPosition({column * 1.35f + (ghost ? 0.f : 0.65f), 0.f, ghost ? 2.2f : 0.4f});
        // 180 degrees faces the camera; the outer columns, at 192 and 168, fan the row out.
        body.transform().SetRotation(engine::Euler(0.f, 180.f - column * 12.f, 0.f));
    }
    for (size_t i = 0; i < std::size(kPets); ++i) {
        GameObject& pet = world.Instantiate(*CharacterTemplates::Pet(kPets[i]));
        // Subtracting 2 centres the five pets on x = 0, from -1.7 to 1.7.
        pet.transform().SetPosition({(static_cast<float>(i) - 2.f) * 0.85f, 0.f, -1.1f});
        pet.transform().SetRotation(engine::Euler(0.f, 180.f, 0.f));
    }
}

void Showcase::Poses(engine::World& world)
{
    AddLawn(world);
    // The time is normalized, a fraction of the state's length, and the yaw is in degrees, with
    // 180 facing the camera.
    struct Moment {
        bool ghost;
        const char* state;
        float time;
        Vector3 at;
        float yaw;
    };
    // The times pick telling points of ModelPoser's curves: at 0.47 a human's striking arm is at
    // about -60 degrees, halfway through the blow, and at 0.9 a fall is complete.
    const Moment moments[] = {
        {true, "Run", 0.3f, {-1.4f, 0.f, 2.4f}, 120.f},
        {true, "Attack0", 0.5f, {0.f, 0.f, 2.6f}, 180.f},
        {true, "Die", 0.55f, {1.4f, 0.f, 2.4f}, 200.f},
        {false, "Run", 0.22f, {-1.5f, 0.f, 0.6f}, 110.f},
        {false, "Attack0", 0.47f, {-0.1f, 0.f, 0.4f}, 150.f},
        {false, "Found", 0.3f, {1.3f, 0.f, 0.5f}, 190.f},
        {false, "Win", 0.25f, {-0.8f, 0.f, -1.0f}, 170.f},
        {false, "Die", 0.9f, {0.9f, 0.f, -0.9f}, 100.f},
    };
    int index = 0;
    for (const Moment& m : moments) {
        GameObject& body = Character(world, m.ghost, index++);
        body.transform().SetPositionAndRotation(m.at, engine::Euler(0.f, m.yaw, 0.f));
        if (auto* animator = body.GetComponent<engine::Animator>()) {
            // Speed zero holds the animator at the chosen time, however many frames are run before
            // the picture is taken.
            animator->SetSpeed(0.f);
            animator->Play(m.state, m.time);
        }
    }
}

}  // namespace content
