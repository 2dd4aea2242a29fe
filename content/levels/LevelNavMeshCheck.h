#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class NavMeshSurface;
}

namespace content {

// Sits on a level's root after its NavMeshSurface: when the level's objects are enabled the surface
// has just baked, and a bake that gave no mesh would leave every bot off the mesh for the whole match.
// That is a fault of the map, so it is reported as one: "<map>: the navigation mesh bake gave no mesh".
class LevelNavMeshCheck : public engine::Behaviour {
public:
    // The map as messages name it (its file).
    std::string map;

    void OnEnable() override;
};

}  // namespace content
