/*
 * Keeps the fixed list of map scenes and registers with engine::SceneManager a builder for each,
 * which finds the scene's level file by its name and passes it to LevelBuilder.
 */
#include "content/LevelScenes.h"

#include <string>

#include "content/DataCatalogues.h"
#include "content/levels/LevelBuilder.h"
#include "engine/core/SceneManager.h"

namespace content {

const std::vector<std::string_view>& LevelSceneNames()
{
    // The views point at string literals, which live as long as the program, so the list can be
    // handed out by reference.
    static const std::vector<std::string_view> names = {
        "Map_Tutorial_Seeker",
        "Map_Tutorial_Hider",
        "Map_House",
        "Map_Warehouse",
        "Map_School",
        "Map_Mall",
        "Map_Hospital",
        "Map_Museum",
        "Map_Yard",
        "Map_Maze",
        "Map_Parking",
        "Map_Office",
    };
    return names;
}

std::filesystem::path LevelMapFile(std::string_view sceneName, const std::filesystem::path& contentDir)
{
    return contentDir / "levels" / "maps" / (std::string(sceneName) + ".json");
}

void RegisterLevelScenes()
{
    // Each builder holds its own copy of the name, used both for the file and for the root object.
    for (const std::string_view name : LevelSceneNames()) {
        // The file is read on every load: each match gets a fresh copy of the level as authored.
        engine::SceneManager::RegisterScene(std::string(name), [root = std::string(name)](engine::Scene&) {
            LevelBuilder::BuildFromFile(LevelMapFile(root, ContentDirectory()), root);
        });
    }
}

}  // namespace content
