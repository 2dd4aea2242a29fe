#include "game/Scripts/Match/LevelData.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>

namespace {

using nlohmann::json;

// Reads the fields of one record in declaration order and keeps the first problem.
class RecordReader {
public:
    explicit RecordReader(const json& record) : record_(record) {}

    const std::string& Error() const { return error_; }
    bool Failed() const { return !error_.empty(); }

    void String(const char* field, std::string& out)
    {
        const json* value = Find(field, "a non-empty string");
        if (value == nullptr) return;
        if (!value->is_string()) return Fail(field, "a non-empty string", LevelData::JsonKind(*value));
        const auto& text = value->get_ref<const std::string&>();
        if (text.empty()) return Fail(field, "a non-empty string", "an empty string");
        out = text;
    }

    void Bool(const char* field, bool& out)
    {
        const json* value = Find(field, "a boolean");
        if (value == nullptr) return;
        if (!value->is_boolean()) return Fail(field, "a boolean", LevelData::JsonKind(*value));
        out = value->get<bool>();
    }

    void TeamValue(const char* field, Team& out)
    {
        const char* expected = "\"Seeker\", \"Hider\", 0 or 1";
        const json* value = Find(field, expected);
        if (value == nullptr) return;
        if (value->is_string()) {
            const auto team = TeamFromString(value->get_ref<const std::string&>());
            if (!team) return Fail(field, expected, "\"" + value->get<std::string>() + "\"");
            out = *team;
        } else if (value->is_number_integer()) {
            const auto number = value->get<std::int64_t>();
            if (number != 0 && number != 1) return Fail(field, expected, std::to_string(number));
            out = static_cast<Team>(number);
        } else {
            Fail(field, expected, LevelData::JsonKind(*value));
        }
    }

    // A count or a time: an integer in [0, 2^31 - 1].
    void NonNegativeInt(const char* field, std::int32_t& out)
    {
        const json* value = Find(field, "an integer");
        if (value == nullptr) return;
        if (!value->is_number_integer()) return Fail(field, "an integer", LevelData::JsonKind(*value));
        constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
        if (value->is_number_unsigned()) {
            const auto number = value->get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(kMax))
                return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
            out = static_cast<std::int32_t>(number);
            return;
        }
        const auto number = value->get<std::int64_t>();
        if (number < 0) return Fail(field, "a value >= 0", std::to_string(number));
        if (number > kMax) return Fail(field, "a value <= " + std::to_string(kMax), std::to_string(number));
        out = static_cast<std::int32_t>(number);
    }

    void Float(const char* field, float& out)
    {
        const json* value = Find(field, "a number");
        if (value == nullptr) return;
        if (!value->is_number()) return Fail(field, "a number", LevelData::JsonKind(*value));
        const auto number = static_cast<float>(value->get<double>());
        if (!std::isfinite(number)) return Fail(field, "a number within float range", value->dump());
        out = number;
    }

private:
    const json* Find(const char* field, const std::string& expected)
    {
        if (Failed()) return nullptr;
        const auto it = record_.find(field);
        if (it == record_.end()) {
            error_ = std::string(field) + ": missing, expected " + expected;
            return nullptr;
        }
        return &*it;
    }

    void Fail(const char* field, const std::string& expected, const std::string& got)
    {
        error_ = std::string(field) + ": expected " + expected + ", got " + got;
    }

    const json& record_;
    std::string error_;
};

}  // namespace

std::string LevelData::JsonKind(const nlohmann::json& value)
{
    switch (value.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "integer";
        case json::value_t::number_float: return "floating-point number";
        default: return std::string(value.type_name());
    }
}

std::optional<LevelData> LevelData::FromJson(const nlohmann::json& record, std::string& error)
{
    if (!record.is_object()) {
        error = "expected an object, got " + LevelData::JsonKind(record);
        return std::nullopt;
    }
    LevelData level;
    RecordReader reader(record);
    reader.String("SceneName", level.SceneName);
    reader.Bool("IsTutorial", level.IsTutorial);
    reader.TeamValue("PlayerTeam", level.PlayerTeam);
    reader.NonNegativeInt("NumOfSeeker", level.NumOfSeeker);
    reader.NonNegativeInt("NumOfHider", level.NumOfHider);
    reader.NonNegativeInt("TimePlayWithSeeker", level.TimePlayWithSeeker);
    reader.NonNegativeInt("TimePlayWithHider", level.TimePlayWithHider);
    reader.Float("SeekerAttackAngle", level.SeekerAttackAngle);
    reader.Float("SeekerRange", level.SeekerRange);
    reader.Float("HiderRange", level.HiderRange);
    if (reader.Failed()) {
        error = reader.Error();
        return std::nullopt;
    }
    return level;
}

void PrintTo(const LevelData& level, std::ostream* out)
{
    *out << "{SceneName: \"" << level.SceneName << "\", IsTutorial: " << (level.IsTutorial ? "true" : "false")
         << ", PlayerTeam: " << ToString(level.PlayerTeam) << ", NumOfSeeker: " << level.NumOfSeeker
         << ", NumOfHider: " << level.NumOfHider << ", TimePlayWithSeeker: " << level.TimePlayWithSeeker
         << ", TimePlayWithHider: " << level.TimePlayWithHider
         << ", SeekerAttackAngle: " << level.SeekerAttackAngle << ", SeekerRange: " << level.SeekerRange
         << ", HiderRange: " << level.HiderRange << "}";
}
