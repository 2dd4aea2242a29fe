#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/animation/AnimatorControllers.h"
#include "content/levels/LevelBuilder.h"
#include "content/levels/LevelMap.h"
#include "content/templates/BotTemplates.h"
#include "content/templates/CharacterTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "game/DorskExtension/Common/PoolObjects.h"
#include "game/Scripts/Characters/BotHiderTavrin.h"
#include "game/Scripts/Characters/BotMoverTavrin.h"
#include "game/Scripts/Characters/BotSeekerTavrin.h"
#include "game/Scripts/Characters/CharacterAnimationControllerTavrin.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Match/GameCharactersControllerTavrin.h"
#include "game/Scripts/Match/MapTavrin.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// A small map built in the test (real navigation mesh, real wall colliders), the object pool and a
// roster with the game's bot templates, bodies and animators.
class BotTestScene {
public:
    explicit BotTestScene(uint64_t seed = 12345) : host(seed)
    {
        content::RegisterAnimatorControllers(TAVRIN_CONTENT_DIR);
        content::CharacterTemplates::RegisterTemplates();
        host.Create("Pool").AddComponent<DorskExtension::Common::PoolObjects>();
        roster = &content::BotTemplates::AddRoster(host.Create("Characters"));
    }

    // A floor of x by z units (centred on the origin) and nothing else.
    static content::LevelMap Room(float x = 20.f, float z = 20.f)
    {
        content::LevelMap layout;
        layout.size = {x, z};
        return layout;
    }
    static content::LevelMap::Box Wall(engine::Vector3 center, engine::Vector3 size)
    {
        content::LevelMap::Box box;
        box.position = center;
        box.size = size;
        return box;
    }

    // Builds the layout as a level and runs the map's first frame.
    MapTavrin& Build(const content::LevelMap& layout) { return Build(layout, "Map"); }
    // The same under a scene and root name of its own, for several copies in one test.
    MapTavrin& Build(const content::LevelMap& layout, const std::string& name)
    {
        engine::GameObject* root = nullptr;
        host.world().BuildSceneNow(
            name, [&](engine::Scene&) { root = &content::LevelBuilder::Build(layout, name); });
        host.Step();
        return *root->GetComponent<MapTavrin>();
    }

    // A ghost look, as the data store gives seeker bots.
    static std::shared_ptr<CharacterDataTavrin> Ghost()
    {
        auto data = std::make_shared<CharacterDataTavrin>();
        data->FullBodyPrefab =
            engine::Resources::Load<engine::Prefab>("Prefabs/Characters/GhostClassic/FullBody");
        return data;
    }

    // Places one hider bot and one seeker bot (with a ghost look) on the map's single spawn points.
    void PlacePair(const MapTavrin& map)
    {
        roster->CreateCharacters(map, 1, 1);
        hider = static_cast<BotHiderTavrin*>(roster->CreatedHiderBots().at(0));
        seeker = static_cast<BotSeekerTavrin*>(roster->CreatedSeekerBots().at(0));
        seeker->SetData(Ghost());
    }

    static engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.f, v.z}; }

    HeadlessWorld host;
    GameCharactersControllerTavrin* roster = nullptr;
    BotHiderTavrin* hider = nullptr;
    BotSeekerTavrin* seeker = nullptr;
};

}  // namespace tavrin::test
