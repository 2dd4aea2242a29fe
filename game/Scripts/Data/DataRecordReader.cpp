#include "game/Scripts/Data/DataRecordReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/Scripts/Match/LevelData.h"

namespace {

using nlohmann::json;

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

DataRecordReader::DataRecordReader(const json& record, std::string where)
    : record_(record), where_(std::move(where))
{
}

std::string DataRecordReader::Place(const char* field) const
{
    return where_.empty() ? std::string(field) : where_ + "." + field;
}

void DataRecordReader::Fail(const char* field, const std::string& expected, const std::string& got)
{
    FailWith(field, "expected " + expected + ", got " + got);
}

void DataRecordReader::FailWith(const char* field, const std::string& problem)
{
    if (Failed()) return;
    error_ = Place(field) + ": " + problem;
}

const json* DataRecordReader::Member(const char* field, const char* expected)
{
    if (Failed()) return nullptr;
    const auto it = record_.find(field);
    if (it == record_.end()) {
        FailWith(field, std::string("missing, expected ") + expected);
        return nullptr;
    }
    return &*it;
}

const json* DataRecordReader::Optional(const char* field) const
{
    const auto it = record_.find(field);
    return it == record_.end() ? nullptr : &*it;
}

bool DataRecordReader::Text(const char* field, std::string& out, const std::string& expected)
{
    const json* value = Member(field, expected.c_str());
    if (value == nullptr) return false;
    if (!value->is_string()) {
        Fail(field, expected, LevelData::JsonKind(*value));
        return false;
    }
    out = value->get<std::string>();
    return true;
}

void DataRecordReader::String(const char* field, std::string& out)
{
    std::string text;
    if (!Text(field, text, "a non-empty string")) return;
    if (text.empty()) return Fail(field, "a non-empty string", "an empty string");
    out = std::move(text);
}

void DataRecordReader::Bool(const char* field, bool& out)
{
    const json* value = Member(field, "a boolean");
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(field, "a boolean", LevelData::JsonKind(*value));
    out = value->get<bool>();
}

void DataRecordReader::Int(const char* field, std::int32_t& out)
{
    const json* value = Member(field, "an integer");
    if (value == nullptr) return;
    if (!value->is_number_integer()) return Fail(field, "an integer", LevelData::JsonKind(*value));
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax))
            return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
        out = static_cast<std::int32_t>(number);
        return;
    }
    const auto number = value->get<std::int64_t>();
    if (number < kMin) return Fail(field, "a value >= " + std::to_string(kMin), std::to_string(number));
    if (number > kMax) return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
    out = static_cast<std::int32_t>(number);
}

void DataRecordReader::NonNegativeInt(const char* field, std::int32_t& out)
{
    std::int32_t number = 0;
    Int(field, number);
    if (Failed()) return;
    if (number < 0) return Fail(field, "a value >= 0", std::to_string(number));
    out = number;
}

void DataRecordReader::Sprite(const char* field, std::shared_ptr<SpriteRef>& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<SpriteRef>(SpriteRef::kFolder, name);
    if (!out) FailWith(field, "unknown sprite \"" + name + "\"");
}

void DataRecordReader::Texture(const char* field, std::shared_ptr<TextureRef>& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<TextureRef>(TextureRef::kFolder, name);
    if (!out) FailWith(field, "unknown texture \"" + name + "\"");
}

void DataRecordReader::Template(const char* field, engine::PrefabRef& out)
{
    std::string name;
    String(field, name);
    if (Failed()) return;
    out = Resolve<engine::Prefab>(kPrefabFolder, name);
    if (!out) FailWith(field, "unknown template \"" + name + "\"");
}

std::optional<json> DataRecordReader::ParseFile(const std::filesystem::path& file, std::string& problem)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = "cannot open the file";
        return std::nullopt;
    }
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad()) {
        problem = "cannot read the file";
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        problem = "not valid JSON at " + Location(text, e.byte);
        return std::nullopt;
    }
}

void DataRecordReader::Report(const std::filesystem::path& file, const std::string& problem,
                              std::string* error)
{
    const std::string message = file.string() + ": " + problem;
    engine::Log::Error(message);
    if (error != nullptr) *error = message;
}
