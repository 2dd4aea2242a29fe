/*
 * Builds the weapon pool from a JSON file, one record per entry in file order, and gives up the
 * whole list at the first record with a problem. Nothing compares the entries with each other, so
 * two weapons with the same DisplayName both stay in the pool.
 */
#include "game/Scripts/Data/ListWeaponDataTavrin.h"

#include "game/Scripts/Data/DataRecordReader.h"

std::shared_ptr<ListWeaponDataTavrin> ListWeaponDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                         std::string* error)
{
    const auto root = DataRecordReader::ParseObjectFile(file, "an object with listWeapon", error);
    if (!root) return nullptr;
    DataRecordReader top(*root, "");
    const nlohmann::json* records = top.List("listWeapon", "a list of weapons");
    if (top.ReportFailure(file, error)) return nullptr;

    auto list = std::make_shared<ListWeaponDataTavrin>();
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto weapon = std::make_shared<WeaponDataTavrin>();
        DataRecordReader reader((*records)[i], "listWeapon[" + std::to_string(i) + "]");
        reader.String("DisplayName", weapon->DisplayName);
        reader.Bool("IsMeele", weapon->IsMeele);
        reader.NonNegativeInt("TimeUse", weapon->TimeUse);
        reader.Sprite("Avatar", weapon->Avatar);
        reader.Template("ItemPrefab", weapon->ItemPrefab);
        reader.Template("WeaponPrefab", weapon->WeaponPrefab);
        // Checked once all fields are read, so only a complete weapon joins the list; a problem in
        // listWeapon[3] also discards the three before it.
        if (reader.ReportFailure(file, error)) return nullptr;
        list->listWeapon.push_back(std::move(weapon));
    }
    return list;
}
