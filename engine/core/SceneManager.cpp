/*
 * Maps scene names to builder functions in a process-wide table and forwards loading, unloading
 * and lookups to the current world. A name must be registered before LoadSceneAsync can find its
 * builder; the world holds the scenes themselves.
 */
#include "engine/core/SceneManager.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::unordered_map<std::string, SceneManager::Builder>& Registry()
{
    static std::unordered_map<std::string, SceneManager::Builder> builders;
    return builders;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder)
{
    // Registering a name again affects later loads only through the new builder.
    Registry()[name] = std::move(builder);
}

bool SceneManager::IsSceneRegistered(const std::string& name)
{
    return Registry().count(name) > 0;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name)
{
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return nullptr;
    }
    return World::Get().LoadSceneAsync(name, it->second);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name)
{
    return World::Get().UnloadSceneAsync(name);
}

Scene& SceneManager::GetActiveScene()
{
    return World::Get().activeScene();
}

Scene* SceneManager::GetSceneByName(const std::string& name)
{
    for (auto& scene : World::Get().scenes()) {
        // Scenes not marked as loaded are skipped here, though sceneCount and GetSceneAt include
        // them. With duplicate names, the first loaded one in the world's list wins.
        if (scene->name() == name && scene->isLoaded()) return scene.get();
    }
    return nullptr;
}

int SceneManager::sceneCount()
{
    return static_cast<int>(World::Get().scenes().size());
}

Scene* SceneManager::GetSceneAt(int index)
{
    auto& scenes = World::Get().scenes();
    // With two scenes, 0 and 1 are valid while -1 and 2 give null. The negative test comes first
    // because the cast below would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
    return scenes[static_cast<size_t>(index)].get();
}

}  // namespace engine
