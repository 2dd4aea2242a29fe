/*
 * Turns the JSON catalogue of one cosmetic kind into typed records and finds them again by ID. The
 * list's own Type is read first, because it decides which record class every entry becomes; the
 * entries then follow in file order. Loading is all or nothing: a failed check on the list or on
 * one record returns null and drops the records built so far.
 */
#include "game/Scripts/Data/ListShopDataTavrin.h"

#include <unordered_map>

#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/HatDataTavrin.h"
#include "game/Scripts/Data/PetDataTavrin.h"
#include "game/Scripts/Data/SkinDataTavrin.h"

namespace {

constexpr const char* kKinds = "\"Hat\", \"Skin\" or \"Pet\"";

// LoadFromJson uses the result without a null check, so a new kind needs a case here before
// InventoryTypeFromString accepts its name.
std::shared_ptr<ShopDataTavrin> MakeRecord(InventoryType type)
{
    switch (type) {
        case InventoryType::Hat: return std::make_shared<HatDataTavrin>();
        case InventoryType::Skin: return std::make_shared<SkinDataTavrin>();
        case InventoryType::Pet: return std::make_shared<PetDataTavrin>();
    }
    return nullptr;
}

// The one field each kind adds, read after the common ones so problems come in field order.
void ReadKindField(ShopDataTavrin& data, DataRecordReader& reader)
{
    if (auto* hat = dynamic_cast<HatDataTavrin*>(&data)) reader.Template("Model", hat->Model);
    if (auto* skin = dynamic_cast<SkinDataTavrin*>(&data)) reader.Texture("Texture", skin->Texture);
    if (auto* pet = dynamic_cast<PetDataTavrin*>(&data)) reader.Template("Model", pet->Model);
}

}  // namespace

std::shared_ptr<ShopDataTavrin> ListShopDataTavrin::Find(std::string_view id) const
{
    for (const auto& data : datas) {
        if (data->ID == id) return data;
    }
    return nullptr;
}

std::shared_ptr<ListShopDataTavrin> ListShopDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                     std::string* error)
{
    const auto root = DataRecordReader::ParseObjectFile(file, "an object with Type and datas", error);
    if (!root) return nullptr;
    auto list = std::make_shared<ListShopDataTavrin>();
    DataRecordReader top(*root, "");
    top.Enum("Type", list->Type, InventoryTypeFromString, kKinds);
    const nlohmann::json* records = top.List("datas", "a list of records");
    // Has to come before the loop, which dereferences records and builds each entry from
    // list->Type.
    if (top.ReportFailure(file, error)) return nullptr;

    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < records->size(); ++i) {
        DataRecordReader reader((*records)[i], "datas[" + std::to_string(i) + "]");
        auto data = MakeRecord(list->Type);
        reader.String("ID", data->ID);
        InventoryType type = list->Type;
        reader.Enum("Type", type, InventoryTypeFromString, kKinds);
        // Compared only while the record has no problem yet, so an unreadable Type is not also
        // treated as a mismatch. In a "Skin" list, a record with Type "Hat" fails here.
        if (!reader.Failed() && type != list->Type)
            reader.Fail("Type", "\"" + std::string(ToString(list->Type)) + "\" (the list's Type)",
                        "\"" + std::string(ToString(type)) + "\"");
        reader.Enum("UnlockType", data->UnlockType, UnlockTypeFromString, "\"Unlock\" or \"Reward\"");
        reader.NonNegativeInt("Price", data->Price);
        reader.NonNegativeInt("NumWatch", data->NumWatch);
        reader.Sprite("Avatar", data->Avatar);
        ReadKindField(*data, reader);
        if (!reader.Failed()) {
            // emplace leaves an existing entry untouched, so on a duplicate it->second is the
            // index of the first user: with IDs A, B, A, datas[2] is reported as clashing with
            // datas[0].
            const auto [it, fresh] = seen.emplace(data->ID, i);
            if (!fresh)
                reader.FailWith("ID", engine::JsonFile::Quote(data->ID) + " is already used by datas[" +
                                          std::to_string(it->second) + "]");
        }
        if (reader.ReportFailure(file, error)) return nullptr;
        list->datas.push_back(std::move(data));
    }
    return list;
}
