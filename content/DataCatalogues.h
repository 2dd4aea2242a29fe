#pragma once

#include <filesystem>
#include <optional>
#include <string>

class DataManagerTavrin;

namespace engine {
class GameObject;
}

namespace content {

// The content folder: $TAVRIN_CONTENT_DIR when set (tests and tools point it at another copy),
// otherwise found beside the executable: <prefix>/share/tavrin/content for an installed game, the
// build folder's link to the source tree's content/ for a build.
std::filesystem::path ContentDirectory();
// The fonts an installed game carries beside its content (<prefix>/share/tavrin/fonts); none in a build,
// which reads the system's.
std::optional<std::filesystem::path> InstalledFontDirectory(const std::filesystem::path& contentDir);

// Registers, for the content folder, the art placeholders, the level scenes and every catalogue as an
// engine::Resources asset read from its JSON file on first load:
//   "Data/" + each cosmetic list name    <- Data/<name>.json               (ListShopDataTavrin)
//   "Data/ModelData/Ghost/" + each body  <- Data/ModelData/Ghost/<name>.json (CharacterDataTavrin)
//   "Data/ListWeaponData", "Data/SpinRewardData" <- Data/<same>.json
//   "Data/" + the level catalogue name  <- levels/<name>.json; every SceneName must be a
//                                           registered scene
// The names come from Data/DataManager.json. Registering again replaces everything (and drops what was
// loaded). Returns false, with one error logged and copied to *error, when the settings or the art
// manifest cannot be used.
bool RegisterDataCatalogues(const std::filesystem::path& contentDir = ContentDirectory(),
                            std::string* error = nullptr);

// Adds the data store to the object with the scene values of Data/DataManager.json (the developer
// switch, default coins and skin, the resource names), the weapon list and the level catalogue. What
// cannot be read is handed to the store's FailLoading, so it stops instead of starting half-configured.
DataManagerTavrin& AddDataManager(engine::GameObject& object,
                                  const std::filesystem::path& contentDir = ContentDirectory());

}  // namespace content
