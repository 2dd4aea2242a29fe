#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace content {

// The map scenes the level catalogue may name.
const std::vector<std::string_view>& LevelSceneNames();

// The level file of a map scene: <content>/levels/maps/<sceneName>.json.
std::filesystem::path LevelMapFile(std::string_view sceneName, const std::filesystem::path& contentDir);

// Registers a builder for every map scene. Loading one reads its level file from the content folder
// (ContentDirectory(), looked up at load time) and builds it with LevelBuilder; a file that cannot be
// used logs one error and gives just the empty root named after the scene. Safe to call more than once.
void RegisterLevelScenes();

}  // namespace content
