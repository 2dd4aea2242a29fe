/*
 * Reads Data/DataManager.json and turns the names in it into engine::Resources assets, then fills
 * the data store component from the same settings. AddDataManager runs the whole path: it
 * registers the assets through RegisterDataCatalogues, reads the settings again for the
 * component's own fields, and loads the weapon list and the level catalogue. Registration has to
 * come before those loads, because they look the assets up by the names registered here. Errors in
 * the settings travel in a string the caller passes; errors in an asset are recorded in DataAssets
 * under the asset's name, where AddDataManager picks them up.
 */
#include "content/DataCatalogues.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "content/LevelScenes.h"
#include "content/art/Placeholders.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/data/JsonFile.h"
#include "game/Scripts/Data/CharacterDataTavrin.h"
#include "game/Scripts/Data/DataAssets.h"
#include "game/Scripts/Data/DataManagerTavrin.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Data/ListWeaponDataTavrin.h"
#include "game/Scripts/Data/SpinRewardDataTavrin.h"
#include "game/Scripts/Match/ListLevelDataTavrin.h"

namespace content {

namespace {

namespace fs = std::filesystem;

// The scene values of the data store, as authored in Data/DataManager.json.
struct Settings {
    bool isHack = false;
    std::string defaultSkinID;
    std::int32_t defaultCoin = 0;
    std::vector<std::string> shopDatasResourcesName;
    std::vector<std::string> listGhostModelDataResourcesName;
    std::string listWeaponData;
    std::string levelDatas;
};

// A resource name becomes part of a file path (Data/<name>.json): a plain name only, so no entry can
// reach outside the content folder or carry a path of unbounded length into every message.
constexpr std::size_t kMaxNameLength = 64;
constexpr const char* kNameExpected = "a resource name (letters, digits, _ and -, at most 64)";

// The characters are compared as plain ranges, so the current locale has no say. A dot or a slash
// is refused, which rules out "../x" and also "a.json": the extension is added by the code that
// builds the path.
bool IsResourceName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// Writes out only once the name has passed the check; on failure out keeps its old value and the
// reader holds the error for ReadSettings to find.
void ReadName(DataRecordReader& reader, const char* field, std::string& out)
{
    std::string name;
    reader.String(field, name);
    // A field that could not be read must not go on to the name check, or it could be reported a
    // second time as a bad name.
    if (reader.Failed()) return;
    if (!IsResourceName(name)) return reader.Fail(field, kNameExpected, engine::JsonFile::Quote(name));
    out = std::move(name);
}

// Appends entry by entry, so after a failure out may already hold the names before the bad one;
// ReadSettings then drops the whole Settings. An empty array is accepted and adds nothing, and
// duplicates are kept.
void ReadNames(DataRecordReader& reader, const char* field, std::vector<std::string>& out)
{
    const nlohmann::json* names = reader.Member(field, "a list of resource names");
    if (names == nullptr) return;
    if (!names->is_array())
        return reader.Fail(field, "a list of resource names", DataRecordReader::Kind(*names));
    for (std::size_t i = 0; i < names->size(); ++i) {
        const nlohmann::json& name = (*names)[i];
        // Points the message at one entry: the third name of the shop list is reported as
        // "shopDatasResourcesName[2]".
        const std::string place = std::string(field) + "[" + std::to_string(i) + "]";
        if (!name.is_string()) return reader.Fail(place.c_str(), kNameExpected, DataRecordReader::Kind(name));
        // The type check above has to come first, since get_ref to a string throws when the JSON
        // value is of another type.
        if (!IsResourceName(name.get_ref<const std::string&>()))
            return reader.Fail(place.c_str(), kNameExpected,
                               engine::JsonFile::Quote(name.get_ref<const std::string&>()));
        out.push_back(name.get<std::string>());
    }
}

// Reads the fields in a row and tests the reader once at the end, so the caller gets either a
// complete Settings or nothing.
std::optional<Settings> ReadSettings(const fs::path& contentDir, std::string* error)
{
    const fs::path file = contentDir / "Data" / "DataManager.json";
    const auto root = DataRecordReader::ParseObjectFile(file, "an object", error);
    if (!root) return std::nullopt;
    Settings settings;
    DataRecordReader reader(*root, "");
    reader.Bool("isHack", settings.isHack);
    reader.String("defaultSkinID", settings.defaultSkinID);
    reader.NonNegativeInt("defaultCoin", settings.defaultCoin);
    ReadNames(reader, "listGhostModelDataResourcesName", settings.listGhostModelDataResourcesName);
    ReadNames(reader, "shopDatasResourcesName", settings.shopDatasResourcesName);
    ReadName(reader, "listWeaponData", settings.listWeaponData);
    ReadName(reader, "levelDatas", settings.levelDatas);
    if (reader.Failed()) {
        DataRecordReader::Report(file, reader.Error(), error);
        return std::nullopt;
    }
    return settings;
}

// The level catalogue, with its scene names checked against the registered scenes.
std::shared_ptr<ListLevelDataTavrin> LoadLevels(const std::string& asset, const fs::path& file)
{
    // This runs as a resource loader, with no caller to take an error text, so a failure is
    // recorded under the asset's name and shows to the caller only as a null result.
    std::string error;
    auto levels = ListLevelDataTavrin::LoadFromJson(file, &error);
    if (!levels) {
        DataAssets::RecordError(asset, error);
        return nullptr;
    }
    // One unknown scene rejects the whole catalogue, and the search stops at the first: a bad
    // second entry is reported as "Datas[1].SceneName". The check runs when the asset is loaded,
    // so the scenes must be registered by then.
    for (std::size_t i = 0; i < levels->Datas.size(); ++i) {
        const std::string& scene = levels->Datas[i].SceneName;
        if (!engine::SceneManager::IsSceneRegistered(scene)) {
            std::string message;
            DataRecordReader::Report(
                file,
                "Datas[" + std::to_string(i) + "].SceneName: unknown scene " + engine::JsonFile::Quote(scene),
                &message);
            DataAssets::RecordError(asset, message);
            return nullptr;
        }
    }
    // Wipes the error of an earlier attempt, so that an empty text again means that nothing went
    // wrong.
    DataAssets::RecordError(asset, "");
    return std::make_shared<ListLevelDataTavrin>(std::move(*levels));
}

}  // namespace

fs::path ContentDirectory()
{
    const char* overridden = std::getenv("TAVRIN_CONTENT_DIR");
    // A variable set to an empty text counts as unset. Any other value is taken as it is, without
    // a look at whether the folder exists.
    if (overridden != nullptr && *overridden != '\0') return fs::path(overridden);
    // Found from the executable, so an installed tree can be moved: <prefix>/bin/tavrin reads
    // <prefix>/share/tavrin/content; a build folder holds a content link (and its tests sit one below).
    std::error_code error;
    // With an error_code the call reports failure instead of throwing; the fallback is then a
    // content folder relative to the working directory.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (error) return fs::path("content");
    fs::path dir = executable.parent_path();
    // Tries the executable's own folder, then the one above. For /opt/x/bin/tavrin the first round
    // looks below /opt/x/bin and the second finds /opt/x/share/tavrin/content.
    for (int up = 0; up < 2; ++up, dir = dir.parent_path()) {
        // A candidate counts only if it holds a levels folder, so some other folder that happens
        // to be called content is passed over.
        for (const fs::path& candidate : {dir / "share" / "tavrin" / "content", dir / "content"})
            if (fs::is_directory(candidate / "levels", error)) return candidate;
    }
    // No candidate held a levels folder. The path returned has not passed that test either, so the
    // failure shows when the settings are read from it.
    return executable.parent_path() / "content";
}

std::optional<fs::path> InstalledFontDirectory(const fs::path& contentDir)
{
    std::error_code error;
    fs::path fonts = contentDir.parent_path() / "fonts";
    // One font file stands for the whole folder; an error while looking counts as not found.
    if (fs::is_regular_file(fonts / "DejaVuSans.ttf", error)) return fonts;
    return std::nullopt;
}

bool RegisterDataCatalogues(const fs::path& contentDir, std::string* error)
{
    // The scenes come first because LoadLevels checks the catalogue's scene names against them.
    // They stay registered even if a later step here fails.
    RegisterLevelScenes();
    if (!RegisterPlaceholderArt(contentDir, error)) return false;
    const auto settings = ReadSettings(contentDir, error);
    if (!settings) return false;

    const fs::path data = contentDir / "Data";
    for (const std::string& name : settings->listGhostModelDataResourcesName) {
        DataAssets::RegisterJson<CharacterDataTavrin>(
            std::string(DataManagerTavrin::ghostModelDataPath) + name,
            data / "ModelData" / "Ghost" / (name + ".json"));
    }
    for (const std::string& name : settings->shopDatasResourcesName) {
        DataAssets::RegisterJson<ListShopDataTavrin>(
            std::string(DataManagerTavrin::shopDataResourcesName) + name, data / (name + ".json"));
    }
    DataAssets::RegisterJson<ListWeaponDataTavrin>("Data/" + settings->listWeaponData,
                                                   data / (settings->listWeaponData + ".json"));
    DataAssets::RegisterJson<SpinRewardDataTavrin>("Data/SpinRewardData", data / "SpinRewardData.json");
    const std::string levelsAsset = "Data/" + settings->levelDatas;
    const fs::path levels = contentDir / "levels" / (settings->levelDatas + ".json");
    // Drops an error left by an earlier registration. This asset gets a loader of its own because
    // its scene names need checking as well; the lambda holds copies of the name and path, since
    // it runs after this function has returned.
    DataAssets::RecordError(levelsAsset, "");
    engine::Resources::RegisterLoader<ListLevelDataTavrin>(
        levelsAsset, [levelsAsset, levels] { return LoadLevels(levelsAsset, levels); });
    return true;
}

DataManagerTavrin& AddDataManager(engine::GameObject& object, const fs::path& contentDir)
{
    // The component is returned on every path, also after a failure, so callers that need to know
    // must ask it for its load error.
    auto& manager = object.AddComponent<DataManagerTavrin>();
    manager.needDontDestroy = true;
    // Outside a scene build the component has already woken up and read the flag: keep it directly.
    object.world().DontDestroyOnLoad(object);
    std::string error;
    if (!RegisterDataCatalogues(contentDir, &error)) {
        manager.FailLoading(error);
        return manager;
    }
    // RegisterDataCatalogues hands back only success or failure, so the settings are read again
    // here for the component's fields.
    const auto settings = ReadSettings(contentDir, &error);
    if (!settings) {
        manager.FailLoading(error);
        return manager;
    }
    manager.isHack = settings->isHack;
    manager.defaultSkinID = settings->defaultSkinID;
    manager.defaultCoin = settings->defaultCoin;
    manager.shopDatasResourcesName = settings->shopDatasResourcesName;
    manager.listGhostModelDataResourcesName = settings->listGhostModelDataResourcesName;

    const std::string weapons = "Data/" + settings->listWeaponData;
    manager.listWeaponData = engine::Resources::Load<ListWeaponDataTavrin>(weapons);
    if (!manager.listWeaponData) {
        // An empty text means that no loader recorded a reason, which is reported as a missing
        // asset.
        const std::string why = DataAssets::LastError(weapons);
        manager.FailLoading("DataManagerTavrin: cannot load '" + weapons +
                            "': " + (why.empty() ? "no such asset" : why));
        return manager;
    }
    const std::string levels = "Data/" + settings->levelDatas;
    manager.levelDatas = engine::Resources::Load<ListLevelDataTavrin>(levels);
    if (!manager.levelDatas) {
        const std::string why = DataAssets::LastError(levels);
        manager.FailLoading("DataManagerTavrin: cannot load '" + levels +
                            "': " + (why.empty() ? "no such asset" : why));
    }
    return manager;
}

}  // namespace content
