/*
 * Turns a level catalogue file into a list of levels in play order, all or nothing: the first
 * problem ends the load with an empty result and one reported line. The checks run from the
 * outside in: the top-level object, the list, then the records through LevelData::FromJson.
 * Separately, constructing a list takes its spreadsheet settings from the environment, and link
 * joins them into a request address.
 */
#include "game/Scripts/Match/ListLevelDataTavrin.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/data/JsonRecordReader.h"

namespace {

using engine::JsonRecordReader;

std::string Setting(const char* name, const char* fallback)
{
    // A variable that is set but empty counts as unset, so both cases give the fallback; the null
    // test has to come before the first character is read.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

}  // namespace

ListLevelDataTavrin::ListLevelDataTavrin()
    : apiKey(Setting("TAVRIN_LEVEL_SHEET_API_KEY", "")),
      sheetID(Setting("TAVRIN_LEVEL_SHEET_ID", "")),
      sheetName(Setting("TAVRIN_LEVEL_SHEET_NAME", "")),
      baseAddress(Setting("TAVRIN_LEVEL_SHEET_BASE_URL", "https://sheets.googleapis.com"))
{
}

std::string ListLevelDataTavrin::link() const
{
    return baseAddress + "/v4/spreadsheets/" + sheetID + "/values/" + sheetName + "?key=" + apiKey;
}

std::optional<ListLevelDataTavrin> ListLevelDataTavrin::LoadFromJson(const std::filesystem::path& file,
                                                                     std::string* error)
{
    const auto root =
        JsonRecordReader::ParseObjectFile(file, "an object with a Datas list at the top level", error);
    if (!root) return std::nullopt;
    JsonRecordReader top(*root, "");
    const nlohmann::json* datas = top.List("Datas", "a list of levels");
    if (datas != nullptr && datas->empty()) top.Fail("Datas", "at least one level", "an empty list");
    // This return also guards the lines below, where datas is dereferenced unchecked: a missing or
    // mistyped list has to end here.
    if (top.ReportFailure(file, error)) return std::nullopt;

    ListLevelDataTavrin list;
    list.Datas.reserve(datas->size());
    for (std::size_t i = 0; i < datas->size(); ++i) {
        std::string problem;
        auto level = LevelData::FromJson((*datas)[i], problem, "Datas[" + std::to_string(i) + "]");
        if (!level) {
            JsonRecordReader::Report(file, problem, error);
            return std::nullopt;
        }
        list.Datas.push_back(std::move(*level));
    }
    return list;
}

void PrintTo(const ListLevelDataTavrin& list, std::ostream* out)
{
    *out << "ListLevelDataTavrin{" << list.Datas.size() << " levels";
    for (const auto& level : list.Datas) {
        *out << ", ";
        PrintTo(level, out);
    }
    *out << "}";
}
