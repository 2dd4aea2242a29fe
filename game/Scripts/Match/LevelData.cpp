#include "game/Scripts/Match/LevelData.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "game/DorskExtension/Common/JsonRecordReader.h"

namespace {

using nlohmann::json;

// "Seeker"/"Hider" by name, or 0/1 as the team is stored.
void ReadTeam(JsonRecordReader& reader, const char* field, Team& out)
{
    const char* expected = "\"Seeker\", \"Hider\", 0 or 1";
    const json* value = reader.Member(field, expected);
    if (value == nullptr) return;
    if (value->is_string()) {
        const auto team = TeamFromString(value->get_ref<const std::string&>());
        if (!team) return reader.Fail(field, expected, "\"" + value->get<std::string>() + "\"");
        out = *team;
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number != 0 && number != 1) return reader.Fail(field, expected, std::to_string(number));
        out = static_cast<Team>(number);
    } else {
        reader.Fail(field, expected, JsonRecordReader::Kind(*value));
    }
}

}  // namespace

std::string LevelData::JsonKind(const nlohmann::json& value)
{
    return JsonRecordReader::Kind(value);
}

std::optional<LevelData> LevelData::FromJson(const nlohmann::json& record, std::string& error,
                                             const std::string& where)
{
    LevelData level;
    JsonRecordReader reader(record, where);
    reader.String("SceneName", level.SceneName);
    reader.Bool("IsTutorial", level.IsTutorial);
    ReadTeam(reader, "PlayerTeam", level.PlayerTeam);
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
