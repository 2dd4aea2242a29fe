#include "game/Scripts/Match/ListLevelDataTavrin.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/core/Log.h"

namespace {

std::string Setting(const char* name, const char* fallback)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::string(value) : std::string(fallback);
}

// nlohmann reports the byte where parsing stopped; authors need a line and a column.
std::string Location(const std::string& text, std::size_t byte)
{
    const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
    std::size_t line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

std::optional<ListLevelDataTavrin> Reject(const std::filesystem::path& file, const std::string& problem,
                                          std::string* error)
{
    const std::string message = file.string() + ": " + problem;
    engine::Log::Error(message);
    if (error != nullptr) *error = message;
    return std::nullopt;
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
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return Reject(file, "cannot open the file", error);
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) return Reject(file, "cannot read the file", error);

    nlohmann::json root;
    try {
        root = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        return Reject(file, "not valid JSON at " + Location(text, e.byte), error);
    }

    if (!root.is_object())
        return Reject(
            file, "expected an object with a Datas list at the top level, got " + LevelData::JsonKind(root),
            error);
    const auto datas = root.find("Datas");
    if (datas == root.end()) return Reject(file, "Datas: missing, expected a list of levels", error);
    if (!datas->is_array())
        return Reject(file, "Datas: expected a list of levels, got " + LevelData::JsonKind(*datas), error);
    if (datas->empty()) return Reject(file, "Datas: expected at least one level, got an empty list", error);

    ListLevelDataTavrin list;
    list.Datas.reserve(datas->size());
    for (std::size_t i = 0; i < datas->size(); ++i) {
        const auto& record = (*datas)[i];
        const std::string where = "Datas[" + std::to_string(i) + "]";
        if (!record.is_object())
            return Reject(file, where + ": expected an object, got " + LevelData::JsonKind(record), error);
        std::string problem;
        auto level = LevelData::FromJson(record, problem);
        if (!level) return Reject(file, where + "." + problem, error);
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
