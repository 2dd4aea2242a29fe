#include "game/Scripts/Data/DataRecordReader.h"

#include "engine/core/Resources.h"
#include "engine/data/JsonFile.h"

namespace {

// Resolves a named asset of type T under its folder; null when nothing of that type is there.
template <class T>
std::shared_ptr<T> Resolve(std::string_view folder, const std::string& name)
{
    const std::string path = std::string(folder) + name;
    // Exists first, so an unknown name costs no log line of its own: the caller reports it once.
    if (!engine::Resources::Exists(path)) return nullptr;
    return engine::Resources::Load<T>(path);
}

}  // namespace

void DataRecordReader::Sprite(const char* field, std::shared_ptr<SpriteRef>& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<SpriteRef>(SpriteRef::kFolder, name);
    if (!out) FailWith(field, "unknown sprite " + engine::JsonFile::Quote(name));
}

void DataRecordReader::Texture(const char* field, std::shared_ptr<TextureRef>& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<TextureRef>(TextureRef::kFolder, name);
    if (!out) FailWith(field, "unknown texture " + engine::JsonFile::Quote(name));
}

void DataRecordReader::Template(const char* field, engine::PrefabRef& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<engine::Prefab>(kPrefabFolder, name);
    if (!out) FailWith(field, "unknown template " + engine::JsonFile::Quote(name));
}
