#include "content/art/Placeholders.h"

#include <memory>

#include "content/art/ArtLibrary.h"
#include "content/templates/CharacterTemplates.h"
#include "content/templates/MatchTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/SpriteRef.h"
#include "game/Scripts/Data/TextureRef.h"

namespace content {

namespace {

// Real art registered by the renderer or character code wins over a stand-in. A placeholder marked as
// such may be replaced again (the content is registered anew by every test that reloads it).
template <class T>
bool HasRealAsset(const std::string& path)
{
    // Checked before loading, so a name nobody has registered is answered without a load.
    if (!engine::Resources::Exists(path)) return false;
    const auto asset = engine::Resources::Load<T>(path);
    return asset && !asset->placeholder;
}

}  // namespace

bool RegisterPlaceholderArt(const std::filesystem::path& contentDir, std::string* error)
{
    // The generated art and templates go first; stand-ins then fill only the names still missing.
    ArtLibrary::RegisterArt();
    CharacterTemplates::RegisterTemplates();
    MatchTemplates::RegisterTemplates();
    const std::filesystem::path file = contentDir / "art" / "placeholders.json";
    // The parser receives the error pointer itself, so a failure here returns without a second
    // report.
    const auto root = DataRecordReader::ParseObjectFile(file, "an object", error);
    if (!root) return false;
    DataRecordReader reader(*root, "");
    for (const char* group : {"sprites", "textures", "templates"}) {
        const nlohmann::json* names = reader.Member(group, "a list of names");
        // Ends the walk over the groups; the Failed() test after the loop decides whether this
        // counts as an error.
        if (names == nullptr) break;
        if (!names->is_array()) {
            reader.Fail(group, "a list of names", DataRecordReader::Kind(*names));
            break;
        }
        for (std::size_t i = 0; i < names->size(); ++i) {
            const nlohmann::json& entry = (*names)[i];
            // The type test must come first, because get_ref throws on a value that is not a
            // string.
            if (!entry.is_string() || entry.get_ref<const std::string&>().empty()) {
                // Names the exact entry in the message: the third sprite gives "sprites[2]".
                const std::string field = std::string(group) + "[" + std::to_string(i) + "]";
                reader.Fail(field.c_str(), "a non-empty string", DataRecordReader::Kind(entry));
                // Leaves only the inner loop; the Failed() test below it stops the remaining
                // groups. Names registered before the bad entry stay registered.
                break;
            }
            const std::string name = entry.get<std::string>();
            const std::string_view kind = group;
            if (kind == "sprites") {
                const std::string path = std::string(SpriteRef::kFolder) + name;
                if (!HasRealAsset<SpriteRef>(path))
                    engine::Resources::Register(path, std::make_shared<SpriteRef>(SpriteRef{name, true}));
            } else if (kind == "textures") {
                const std::string path = std::string(TextureRef::kFolder) + name;
                if (!HasRealAsset<TextureRef>(path))
                    engine::Resources::Register(path, std::make_shared<TextureRef>(TextureRef{name, true}));
            } else {
                // Templates have no placeholder flag: anything already there is kept.
                const std::string path = std::string(DataRecordReader::kPrefabFolder) + name;
                if (!engine::Resources::Exists(path))
                    engine::Resources::Register(path, std::make_shared<engine::Prefab>(
                                                          engine::Prefab{name, [](engine::GameObject&) {}}));
            }
        }
        if (reader.Failed()) break;
    }
    if (reader.Failed()) {
        DataRecordReader::Report(file, reader.Error(), error);
        return false;
    }
    return true;
}

}  // namespace content
