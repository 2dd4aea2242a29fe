#include "game/Scripts/Data/SpinRewardDataTavrin.h"

#include "engine/core/Resources.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"
#include "game/Scripts/Match/LevelData.h"

namespace {

// Resolves {"List", "ID"} to the record the cosmetic list holds, so the slot and the shop share one
// object. Returns the problem, placed at "<where>.RewardData.<field>", or empty.
std::string ReadRewardData(const nlohmann::json& value, const std::string& where,
                           std::shared_ptr<ShopDataTavrin>& out)
{
    if (!value.is_object())
        return where + ".RewardData: expected an object with List and ID, got " + LevelData::JsonKind(value);
    DataRecordReader reader(value, where + ".RewardData");
    std::string listName;
    std::string id;
    reader.String("List", listName);
    reader.String("ID", id);
    if (reader.Failed()) return reader.Error();
    const std::string path = "Data/" + listName;
    const auto list =
        engine::Resources::Exists(path) ? engine::Resources::Load<ListShopDataTavrin>(path) : nullptr;
    if (!list) {
        reader.FailWith("List", "unknown cosmetic list \"" + listName + "\"");
    } else if (!(out = list->Find(id))) {
        reader.FailWith("ID", "no record \"" + id + "\" in " + path);
    }
    return reader.Error();
}

}  // namespace

std::shared_ptr<SpinRewardDataTavrin> SpinRewardDataTavrin::LoadFromJson(const std::filesystem::path& file,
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
            file, "expected an object with ListReward, got " + LevelData::JsonKind(*root), error);
        return nullptr;
    }
    DataRecordReader top(*root, "");
    const nlohmann::json* slots = top.Member("ListReward", "a list of slots");
    if (slots != nullptr && !slots->is_array())
        top.Fail("ListReward", "a list of slots", LevelData::JsonKind(*slots));
    if (top.Failed()) {
        DataRecordReader::Report(file, top.Error(), error);
        return nullptr;
    }

    auto table = std::make_shared<SpinRewardDataTavrin>();
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const nlohmann::json& record = (*slots)[i];
        const std::string where = "ListReward[" + std::to_string(i) + "]";
        if (!record.is_object()) {
            DataRecordReader::Report(file, where + ": expected an object, got " + LevelData::JsonKind(record),
                                     error);
            return nullptr;
        }
        SpinRewardItemDataTavrin slot;
        DataRecordReader reader(record, where);
        reader.Enum("Type", slot.Type, RewardTypeTavrinFromString, "\"Coin\" or \"Skin\"");
        std::string nested;
        if (!reader.Failed()) {
            const nlohmann::json* reward = reader.Optional("RewardData");
            const bool given = reward != nullptr && !reward->is_null();
            if (slot.Type == RewardTypeTavrin::Skin) {
                // The spin reads the cosmetic of a Skin slot without a check.
                if (!given)
                    reader.FailWith("RewardData", "missing, a Skin slot needs {\"List\", \"ID\"}");
                else
                    nested = ReadRewardData(*reward, where, slot.RewardData);
            } else if (given) {
                reader.Fail("RewardData", "nothing (a Coin slot gives no cosmetic)",
                            LevelData::JsonKind(*reward));
            }
        }
        if (nested.empty()) {
            reader.NonNegativeInt("Percent", slot.Percent);
            reader.NonNegativeInt("value", slot.value);
        }
        const std::string& failure = !nested.empty() ? nested : reader.Error();
        if (!failure.empty()) {
            DataRecordReader::Report(file, failure, error);
            return nullptr;
        }
        table->ListReward.push_back(std::move(slot));
    }
    return table;
}
