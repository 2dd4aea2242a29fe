#include "content/LevelScenes.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace content {

const std::vector<std::string_view>& LevelSceneNames()
{
    static const std::vector<std::string_view> names = {
        "Map_Tutorial_Seeker", "Map_Tutorial_Hider", "Map_House",    "Map_Warehouse",
        "Map_School",          "Map_Mall",           "Map_Hospital", "Map_Museum",
    };
    return names;
}

void RegisterLevelScenes()
{
    for (const std::string_view name : LevelSceneNames()) {
        engine::SceneManager::RegisterScene(std::string(name), [root = std::string(name)](engine::Scene&) {
            engine::World::Get().CreateGameObject(root);
        });
    }
}

}  // namespace content
