/*
 * Builds the wheel's table from JSON and hands it out only when every slot has passed its checks.
 * LoadFromJson parses the file and reads it slot by slot; ReadRewardData turns a Skin slot's two
 * names into the shared record. The first bad slot ends the load, so a half-filled table never
 * leaves the function. Problems travel as text, an empty string meaning success.
 */
#include "game/Scripts/Data/SpinRewardDataTavrin.h"

#include "engine/core/Resources.h"
#include "engine/data/JsonFile.h"
#include "game/Scripts/Data/DataAssets.h"
#include "game/Scripts/Data/DataRecordReader.h"
#include "game/Scripts/Data/ListShopDataTavrin.h"

namespace {

// Resolves {"List", "ID"} to the record the cosmetic list holds, so the slot and the shop share one
// object. Returns the problem, placed at "<where>.RewardData.<field>", or empty. When the list itself
// failed to load, its own message goes to `listFailure` instead: it names the list's file and record,
// which is where the fault is.
std::string ReadRewardData(const nlohmann::json& value, const std::string& where,
                           std::shared_ptr<ShopDataTavrin>& out, std::string& listFailure)
{
    if (!value.is_object())
        return where + ".RewardData: expected an object with List and ID, got " +
               DataRecordReader::Kind(value);
    DataRecordReader reader(value, where + ".RewardData");
    std::string listName;
    std::string id;
    reader.String("List", listName);
    reader.String("ID", id);
    if (reader.Failed()) return reader.Error();
    const std::string path = "Data/" + listName;
    // Existence is asked first, to tell a list name that matches no asset from a list that is
    // there but failed to load; only the second can have a LastError to pass on.
    const bool known = engine::Resources::Exists(path);
    const auto list = known ? engine::Resources::Load<ListShopDataTavrin>(path) : nullptr;
    if (!list) {
        // An empty LastError falls through to the unknown-list message, so a list that could not
        // be had is still reported.
        listFailure = known ? DataAssets::LastError(path) : std::string();
        if (!listFailure.empty()) return listFailure;
        reader.FailWith("List", "unknown cosmetic list " + engine::JsonFile::Quote(listName));
    } else if (!(out = list->Find(id))) {
        reader.FailWith("ID", "no record " + engine::JsonFile::Quote(id) + " in " + path);
    }
    return reader.Error();
}

}  // namespace

std::shared_ptr<SpinRewardDataTavrin> SpinRewardDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                         std::string* error)
{
    const auto root = DataRecordReader::ParseObjectFile(file, "an object with ListReward", error);
    if (!root) return nullptr;
    DataRecordReader top(*root, "");
    const nlohmann::json* slots = top.List("ListReward", "a list of slots");
    if (top.ReportFailure(file, error)) return nullptr;

    auto table = std::make_shared<SpinRewardDataTavrin>();
    for (std::size_t i = 0; i < slots->size(); ++i) {
        // The index counts from 0, so a bad Percent in the third slot is placed under
        // ListReward[2].
        const std::string where = "ListReward[" + std::to_string(i) + "]";
        SpinRewardItemDataTavrin slot;
        DataRecordReader reader((*slots)[i], where);
        reader.Enum("Type", slot.Type, RewardTypeTavrinFromString, "\"Coin\" or \"Skin\"");
        std::string nested;
        std::string listFailure;
        // With a bad Type there is no telling whether RewardData is required or forbidden, so it
        // is not looked at.
        if (!reader.Failed()) {
            const nlohmann::json* reward = reader.Optional("RewardData");
            const bool given = reward != nullptr && !reward->is_null();
            if (slot.Type == RewardTypeTavrin::Skin) {
                // The spin reads the cosmetic of a Skin slot without a check.
                if (!given)
                    reader.FailWith("RewardData", "missing, a Skin slot needs {\"List\", \"ID\"}");
                else
                    nested = ReadRewardData(*reward, where, slot.RewardData, listFailure);
            } else if (given) {
                reader.Fail("RewardData", "nothing (a Coin slot gives no cosmetic)",
                            DataRecordReader::Kind(*reward));
            }
        }
        // A problem inside RewardData is already the one to report, so the numbers are not read
        // after it.
        if (nested.empty()) {
            reader.NonNegativeInt("Percent", slot.Percent);
            reader.NonNegativeInt("value", slot.value);
        }
        const std::string& failure = !nested.empty() ? nested : reader.Error();
        // Has to come before the ordinary report: ReadRewardData returns the list's message as
        // nested too, and Report would be given this file's path although the fault is in the
        // list's file.
        if (!listFailure.empty()) {
            if (error != nullptr) *error = listFailure;
            return nullptr;
        }
        if (!failure.empty()) {
            DataRecordReader::Report(file, failure, error);
            return nullptr;
        }
        table->ListReward.push_back(std::move(slot));
    }
    return table;
}
