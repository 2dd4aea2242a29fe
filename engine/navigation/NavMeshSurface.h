#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSource.h"

namespace engine {

// A level's navigation mesh: baked from its sources when the surface is enabled (so when the level's
// scene loads), removed when it is disabled or destroyed (so when the scene unloads). The sources and
// settings are the level's static geometry and agent size; change them and call Bake to rebake.
// Every NavMeshObstacle on the surface's object or below it, active or not, gets polygons of its own
// that are closed while it is enabled.
class NavMeshSurface : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<NavMeshSource>& sources() const { return sources_; }
    void SetSources(std::vector<NavMeshSource> sources) { sources_ = std::move(sources); }
    void AddSource(NavMeshSource source) { sources_.push_back(std::move(source)); }
    const NavMeshBuildSettings& settings() const { return settings_; }
    void SetSettings(const NavMeshBuildSettings& settings) { settings_ = settings; }

    // Bakes now, replacing this surface's mesh; true when a mesh came out. Only while enabled and
    // active (a disabled surface has no mesh); otherwise false.
    bool Bake();
    bool hasMesh() const { return meshId_ != 0; }

private:
    std::vector<NavMeshSource> sources_;
    NavMeshBuildSettings settings_;
    int meshId_ = 0;
};

}  // namespace engine
