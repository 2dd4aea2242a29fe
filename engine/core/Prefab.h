#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;

// A template of an object tree: a name plus a builder that fills a fresh root object with its
// components and children. Instantiate builds a new copy each time; content registers prefabs by
// name (the object pool keys on it).
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

using PrefabRef = std::shared_ptr<const Prefab>;

inline PrefabRef MakePrefab(std::string name, std::function<void(GameObject&)> build)
{
    return std::make_shared<const Prefab>(Prefab{std::move(name), std::move(build)});
}

}  // namespace engine
