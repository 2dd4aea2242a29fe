#include "content/MainScene.h"

#include "content/DataCatalogues.h"
#include "engine/core/World.h"
#include "game/DorskExtension/Common/PoolObjects.h"

namespace content {

void BuildMainScene(engine::Scene&)
{
    engine::World& world = engine::World::Get();
    world.CreateGameObject("PoolObjects").AddComponent<DorskExtension::Common::PoolObjects>();
    AddDataManager(world.CreateGameObject("DataManager"));
}

}  // namespace content
