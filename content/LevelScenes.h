#pragma once

#include <string_view>
#include <vector>

namespace content {

// The map scenes the level catalogue may name.
const std::vector<std::string_view>& LevelSceneNames();

// Registers a builder for every map scene. For now each builds one empty root object named after the
// scene, where the level builder will put the map. Safe to call more than once.
void RegisterLevelScenes();

}  // namespace content
