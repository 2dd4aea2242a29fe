#include "game/Scripts/Data/ListWeaponDataTavrin.h"

#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Match/LevelData.h"

std::shared_ptr<ListWeaponDataTavrin> ListWeaponDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                         std::string* error)
{
    std::string problem;
    const auto root = DataRecordReader::ParseFile(file, problem);
    if (!root) {
        DataRecordReader::Report(file, problem, error);
        return nullptr;
    }
    if (!root->is_object()) {
        DataRecordReader::Report(
            file, "expected an object with listWeapon, got " + LevelData::JsonKind(*root), error);
        return nullptr;
    }
    DataRecordReader top(*root, "");
    const nlohmann::json* records = top.Member("listWeapon", "a list of weapons");
    if (records != nullptr && !records->is_array())
        top.Fail("listWeapon", "a list of weapons", LevelData::JsonKind(*records));
    if (top.Failed()) {
        DataRecordReader::Report(file, top.Error(), error);
        return nullptr;
    }

    auto list = std::make_shared<ListWeaponDataTavrin>();
    for (std::size_t i = 0; i < records->size(); ++i) {
        const nlohmann::json& record = (*records)[i];
        const std::string where = "listWeapon[" + std::to_string(i) + "]";
        if (!record.is_object()) {
            DataRecordReader::Report(file, where + ": expected an object, got " + LevelData::JsonKind(record),
                                     error);
            return nullptr;
        }
        auto weapon = std::make_shared<WeaponDataTavrin>();
        DataRecordReader reader(record, where);
        reader.String("DisplayName", weapon->DisplayName);
        reader.Bool("IsMeele", weapon->IsMeele);
        reader.NonNegativeInt("TimeUse", weapon->TimeUse);
        reader.Sprite("Avatar", weapon->Avatar);
        reader.Template("ItemPrefab", weapon->ItemPrefab);
        reader.Template("WeaponPrefab", weapon->WeaponPrefab);
        if (reader.Failed()) {
            DataRecordReader::Report(file, reader.Error(), error);
            return nullptr;
        }
        list->listWeapon.push_back(std::move(weapon));
    }
    return list;
}
