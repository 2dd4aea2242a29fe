#include "game/Scripts/Match/LevelData.h"

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/data/JsonFile.h"
#include "engine/data/JsonRecordReader.h"

namespace {

using engine::JsonRecordReader;
using nlohmann::json;

// Beyond these a level cannot be played: every bot is an agent stepped each frame, an hour-long
// timer outlasts any sitting, and a sight range past any map makes every bot see across walls. A time
// of 0 stays allowed: a tutorial's fixed role never plays the other side's timer.
constexpr std::int32_t kMaxBotsPerTeam = 50;
constexpr std::int32_t kMaxPlaySeconds = 3600;
constexpr float kMaxSightRange = 1000.f;

// "Seeker"/"Hider" by name, or 0/1 as the team is stored.
void ReadTeam(JsonRecordReader& reader, const char* field, Team& out)
{
    const char* expected = "\"Seeker\", \"Hider\", 0 or 1";
    const json* value = reader.Member(field, expected);
    if (value == nullptr) return;
    if (value->is_string()) {
        const auto team = TeamFromString(value->get_ref<const std::string&>());
        if (!team)
            return reader.Fail(field, expected,
                               engine::JsonFile::Quote(value->get_ref<const std::string&>()));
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

std::optional<LevelData> LevelData::FromJson(const nlohmann::json& record, std::string& error,
                                             const std::string& where)
{
    LevelData level;
    JsonRecordReader reader(record, where);
    reader.String("SceneName", level.SceneName);
    reader.Bool("IsTutorial", level.IsTutorial);
    ReadTeam(reader, "PlayerTeam", level.PlayerTeam);
    reader.IntInRange("NumOfSeeker", level.NumOfSeeker, 0, kMaxBotsPerTeam);
    reader.IntInRange("NumOfHider", level.NumOfHider, 0, kMaxBotsPerTeam);
    reader.IntInRange("TimePlayWithSeeker", level.TimePlayWithSeeker, 0, kMaxPlaySeconds);
    reader.IntInRange("TimePlayWithHider", level.TimePlayWithHider, 0, kMaxPlaySeconds);
    reader.FloatInRange("SeekerAttackAngle", level.SeekerAttackAngle, 0.f, 360.f);
    reader.FloatInRange("SeekerRange", level.SeekerRange, 0.f, kMaxSightRange);
    reader.FloatInRange("HiderRange", level.HiderRange, 0.f, kMaxSightRange);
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
