#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace engine {

// Scenes by name over the current world. Level scenes are registered builders; loading one never
// changes the active scene, so objects created during play land in the main scene.
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers (or replaces) the builder of a scene name; shared by every world in the process.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool IsSceneRegistered(const std::string& name);

    // Builds the scene on the next frame (all objects constructed, then all Awake, then all OnEnable)
    // and completes the operation then. An unknown name logs an error and returns null.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Unloads the earliest loaded scene of that name on the next frame; null when none is loaded.
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

    static Scene& GetActiveScene();
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
};

}  // namespace engine
