/*
 * Pins down how the level list is read from JSON, how its sheet link is put together, and how team
 * names convert. Record and Catalogue build JSON text, the fixture writes it to a temporary
 * folder, and LoadFromJson returns either the list or nothing plus an error text, which the tests
 * compare word for word. The link tests set environment variables for their own scope and read the
 * link through the friend struct. Changing the wording of a loader message, a range limit or the
 * link format means changing the expected strings here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/Scripts/Match/ListLevelDataTavrin.h"
#include "game/Scripts/Match/Team.h"
#include "support/HeadlessWorld.h"
#include "support/LogLines.h"
#include "support/ScopedEnv.h"

// Declared a friend by ListLevelDataTavrin, so the private link can be checked.
struct ListLevelDataTavrinTestAccess {
    static std::string Link(const ListLevelDataTavrin& list) { return list.link(); }
};

namespace {

namespace fs = std::filesystem;
using tavrin::test::LogCapture;
using tavrin::test::LogLines;
using tavrin::test::ScopedEnv;
using tavrin::test::TempDir;

// Plainly fake: nothing that scans for leaked keys should take it for a real one.
constexpr char kSecretKey[] = "fake-sheet-key-for-tests-only";
constexpr char kSecretSheet[] = "fake-sheet-id-for-tests-only";

class LevelCatalogueTest : public testing::Test {
protected:
    // Replaces a file of the same name. Binary mode keeps each newline a single byte on every
    // platform, and the unnamed stream closes at the end of its statement, so the text is on disk
    // before the loader opens the file.
    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path file = dir_.path() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    TempDir dir_;
};

// One valid record; cases replace or drop a field with `field` and `value` (value "" drops it).
std::string Record(const std::string& field = "", const std::string& value = "")
{
    // Values are raw JSON text, so strings carry their own quotes. That lets a case put in a wrong
    // type, or even a second field: the value 7, "HiderRange": 1e6 makes a record with a duplicate
    // key. A vector keeps the fields in the order written here.
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"SceneName", "\"Map1\""},   {"IsTutorial", "false"},       {"PlayerTeam", "\"Seeker\""},
        {"NumOfSeeker", "2"},        {"NumOfHider", "5"},           {"TimePlayWithSeeker", "60"},
        {"TimePlayWithHider", "90"}, {"SeekerAttackAngle", "45.5"}, {"SeekerRange", "6"},
        {"HiderRange", "7.25"},
    };
    std::string out = "{";
    for (const auto& [name, text] : fields) {
        const std::string shown = name == field ? value : text;
        if (shown.empty()) continue;
        // The size is above 1 once a field follows the opening brace, so dropping SceneName, the
        // first field, leaves no leading comma.
        if (out.size() > 1) out += ", ";
        out += "\"" + name + "\": " + shown;
    }
    return out + "}";
}

std::string Catalogue(const std::vector<std::string>& records)
{
    std::string out = "{\"Datas\": [\n";
    for (std::size_t i = 0; i < records.size(); ++i) out += (i ? ",\n  " : "  ") + records[i];
    return out + "\n]}";
}

// The loader only reports: whoever stops on the problem logs it, once (the data store, the run).
TEST_F(LevelCatalogueTest, BadFilesAreRejectedWithAMessageNamingRecordAndField)
{
    // The problem leaves out the file path, which the loop puts in front. Record numbers in it
    // count from zero, so a fault in the fourth record reads Datas[3].
    struct Case {
        const char* name;
        std::string text;
        std::string problem;
    };
    const Case cases[] = {
        {"not json", "{\"Datas\": [\n  {\"SceneName\": \"Map1\",, }\n]}",
         "not valid JSON at line 2, column 24"},
        {"empty file", "", "not valid JSON at line 1, column 1"},
        {"huge number", "{\"Datas\": [{\"NumOfHider\": 1e999}]}",
         "Datas[0].NumOfHider: not valid JSON: a number is out of range"},
        {"top level list", "[]", "expected an object with a Datas list at the top level, got array"},
        {"no Datas", "{\"Levels\": []}", "Datas: missing, expected a list of levels"},
        {"Datas not a list", "{\"Datas\": {}}", "Datas: expected a list of levels, got object"},
        {"empty list", "{\"Datas\": []}", "Datas: expected at least one level, got an empty list"},
        {"record not an object", Catalogue({Record(), "3"}), "Datas[1]: expected an object, got integer"},
        {"missing field", Catalogue({Record(), Record("HiderRange", "")}),
         "Datas[1].HiderRange: missing, expected a number"},
        {"wrong type", Catalogue({Record(), Record(), Record(), Record("NumOfHider", "\"5\"")}),
         "Datas[3].NumOfHider: expected an integer, got string"},
        {"fractional count", Catalogue({Record("NumOfSeeker", "2.5")}),
         "Datas[0].NumOfSeeker: expected an integer, got floating-point number"},
        {"negative count", Catalogue({Record("NumOfSeeker", "-1")}),
         "Datas[0].NumOfSeeker: expected an integer in [0, 50], got -1"},
        {"more bots than can play", Catalogue({Record("NumOfHider", "51")}),
         "Datas[0].NumOfHider: expected an integer in [0, 50], got 51"},
        {"negative time", Catalogue({Record(), Record("TimePlayWithHider", "-30")}),
         "Datas[1].TimePlayWithHider: expected an integer in [0, 3600], got -30"},
        {"time past an hour", Catalogue({Record("TimePlayWithSeeker", "3601")}),
         "Datas[0].TimePlayWithSeeker: expected an integer in [0, 3600], got 3601"},
        {"time beyond 64 bits", Catalogue({Record("TimePlayWithSeeker", "18446744073709551615")}),
         "Datas[0].TimePlayWithSeeker: expected an integer in [0, 3600], got 18446744073709551615"},
        {"angle past a turn", Catalogue({Record("SeekerAttackAngle", "400")}),
         "Datas[0].SeekerAttackAngle: expected a number in [0, 360], got 400"},
        {"negative range", Catalogue({Record("SeekerRange", "-1")}),
         "Datas[0].SeekerRange: expected a number in [0, 1000], got -1"},
        {"duplicate field", Catalogue({Record(), Record("HiderRange", "7, \"HiderRange\": 1e6")}),
         "Datas[1]: duplicate key \"HiderRange\""},
        {"long team name quoted short",
         Catalogue({Record("PlayerTeam", "\"" + std::string(5000, 'x') + "\"")}),
         "Datas[0].PlayerTeam: expected \"Seeker\", \"Hider\", 0 or 1, got \"" + std::string(40, 'x') +
             "...\" (5000 characters)"},
        {"unknown team name", Catalogue({Record("PlayerTeam", "\"Ghost\"")}),
         "Datas[0].PlayerTeam: expected \"Seeker\", \"Hider\", 0 or 1, got \"Ghost\""},
        {"unknown team number", Catalogue({Record("PlayerTeam", "2")}),
         "Datas[0].PlayerTeam: expected \"Seeker\", \"Hider\", 0 or 1, got 2"},
        {"flag as number", Catalogue({Record("IsTutorial", "1")}),
         "Datas[0].IsTutorial: expected a boolean, got integer"},
        {"empty scene name", Catalogue({Record("SceneName", "\"\"")}),
         "Datas[0].SceneName: expected a non-empty string, got an empty string"},
        {"range as text", Catalogue({Record("SeekerRange", "\"far\"")}),
         "Datas[0].SeekerRange: expected a number, got string"},
        {"range beyond float", Catalogue({Record("HiderRange", "1e300")}),
         "Datas[0].HiderRange: expected a number in [0, 1000], got 1e+300"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = Write("levels.json", c.text);
        const std::string expected = file.string() + ": " + c.problem;
        // A new capture for each case, so a line logged by one cannot be blamed on the next.
        LogCapture log;
        std::string error;
        EXPECT_FALSE(ListLevelDataTavrin::LoadFromJson(file, &error).has_value());
        EXPECT_EQ(error, expected);
        EXPECT_TRUE(LogLines(log).empty());
    }
}

TEST_F(LevelCatalogueTest, MissingOrUnreadableFileIsRejected)
{
    // The name ends in .json, so the rejection has to come from what the path is and not from its
    // extension.
    const fs::path folder = dir_.path() / "folder.json";
    fs::create_directory(folder);
    const std::pair<fs::path, std::string> cases[] = {
        {dir_.path() / "absent.json", "cannot open the file"},
        {folder, "cannot read the file: it is a directory"},
    };
    for (const auto& [file, problem] : cases) {
        std::string error;
        EXPECT_FALSE(ListLevelDataTavrin::LoadFromJson(file, &error).has_value());
        EXPECT_EQ(error, file.string() + ": " + problem);
    }
    EXPECT_FALSE(ListLevelDataTavrin::LoadFromJson(folder).has_value());  // no error out-parameter
}

TEST_F(LevelCatalogueTest, GoodFileLoadsEveryLevelInOrder)
{
    // Zero is accepted for the counts, a time and the angle, each at the lower end of its range,
    // and an unknown field does not make the record fail.
    const std::string tutorial =
        R"({"SceneName": "Tutorial", "IsTutorial": true, "PlayerTeam": "Hider", "NumOfSeeker": 0,
            "NumOfHider": 0, "TimePlayWithSeeker": 0, "TimePlayWithHider": 45, "SeekerAttackAngle": 0,
            "SeekerRange": 4, "HiderRange": 3.5, "Comment": "extra fields are ignored"})";
    // The team given as the number 1 must load as Hider, the same as the name in the first record.
    const std::string second = Record("PlayerTeam", "1");
    LogCapture log;
    std::string error;
    const auto list =
        ListLevelDataTavrin::LoadFromJson(Write("levels.json", Catalogue({tutorial, second})), &error);
    ASSERT_TRUE(list.has_value()) << error;
    EXPECT_TRUE(log.lines().empty());

    // Compared with exact equality, floats included. That works because 45.5, 7.25 and 3.5 have
    // exact binary forms; a value such as 0.1 would need care about float and double literals.
    const std::vector<LevelData> expected = {
        {.SceneName = "Tutorial",
         .IsTutorial = true,
         .PlayerTeam = Team::Hider,
         .NumOfSeeker = 0,
         .NumOfHider = 0,
         .TimePlayWithSeeker = 0,
         .TimePlayWithHider = 45,
         .SeekerAttackAngle = 0.0f,
         .SeekerRange = 4.0f,
         .HiderRange = 3.5f},
        {.SceneName = "Map1",
         .IsTutorial = false,
         .PlayerTeam = Team::Hider,
         .NumOfSeeker = 2,
         .NumOfHider = 5,
         .TimePlayWithSeeker = 60,
         .TimePlayWithHider = 90,
         .SeekerAttackAngle = 45.5f,
         .SeekerRange = 6.0f,
         .HiderRange = 7.25f},
    };
    EXPECT_EQ(list->Datas, expected);
}

TEST_F(LevelCatalogueTest, LinkJoinsBaseSheetNameAndKeyInOrder)
{
    {
        // The block ends these four overrides before the second set begins, so the two halves do
        // not overlap.
        ScopedEnv key("TAVRIN_LEVEL_SHEET_API_KEY", "KEY");
        ScopedEnv sheet("TAVRIN_LEVEL_SHEET_ID", "SHEET");
        ScopedEnv name("TAVRIN_LEVEL_SHEET_NAME", "Levels");
        ScopedEnv base("TAVRIN_LEVEL_SHEET_BASE_URL", "https://sheets.example.test");
        EXPECT_EQ(ListLevelDataTavrinTestAccess::Link(ListLevelDataTavrin()),
                  "https://sheets.example.test/v4/spreadsheets/SHEET/values/Levels?key=KEY");
    }
    // With the variables unset, the base address falls back to the public Google Sheets host,
    // while the sheet id, name and key stay empty and leave their places in the link bare.
    ScopedEnv key("TAVRIN_LEVEL_SHEET_API_KEY", nullptr);
    ScopedEnv sheet("TAVRIN_LEVEL_SHEET_ID", nullptr);
    ScopedEnv name("TAVRIN_LEVEL_SHEET_NAME", nullptr);
    ScopedEnv base("TAVRIN_LEVEL_SHEET_BASE_URL", nullptr);
    EXPECT_EQ(ListLevelDataTavrinTestAccess::Link(ListLevelDataTavrin()),
              "https://sheets.googleapis.com/v4/spreadsheets//values/?key=");
}

TEST_F(LevelCatalogueTest, KeyAndSheetIdNeverReachLogsMessagesOrPrintedForm)
{
    // Both variables are set before any list is loaded, so the good load and the failing one run
    // with the key and sheet id present.
    ScopedEnv key("TAVRIN_LEVEL_SHEET_API_KEY", kSecretKey);
    ScopedEnv sheet("TAVRIN_LEVEL_SHEET_ID", kSecretSheet);
    LogCapture log;
    std::vector<std::string> texts;

    const auto list = ListLevelDataTavrin::LoadFromJson(Write("good.json", Catalogue({Record()})));
    ASSERT_TRUE(list.has_value());
    ASSERT_NE(ListLevelDataTavrinTestAccess::Link(*list).find(kSecretKey), std::string::npos);  // it is held
    // The form GoogleTest prints when an assertion on a list fails, which ends up in test output.
    texts.push_back(testing::PrintToString(*list));

    std::string error;
    EXPECT_FALSE(ListLevelDataTavrin::LoadFromJson(Write("bad.json", Catalogue({Record("NumOfHider", "-1")})),
                                                   &error));
    texts.push_back(error);
    for (const auto& line : LogLines(log)) texts.push_back(line);

    // One printed list and one error message; a third entry would mean that a load had written to
    // the log.
    EXPECT_EQ(texts.size(), 2u);
    for (const auto& text : texts) {
        EXPECT_EQ(text.find(kSecretKey), std::string::npos) << text;
        EXPECT_EQ(text.find(kSecretSheet), std::string::npos) << text;
    }
    // The printed form must show real level data, otherwise the searches above would pass on a
    // text that says nothing.
    EXPECT_NE(texts[0].find("Map1"), std::string::npos) << texts[0];
}

TEST(TeamTest, NamesAndOpposites)
{
    EXPECT_EQ(ToString(Team::Seeker), "Seeker");
    EXPECT_EQ(ToString(Team::Hider), "Hider");
    EXPECT_EQ(Opposite(Team::Seeker), Team::Hider);
    EXPECT_EQ(Opposite(Team::Hider), Team::Seeker);
    EXPECT_EQ(TeamFromString("Hider"), Team::Hider);
    // Names match by exact case; anything else gives no team instead of a default one.
    EXPECT_EQ(TeamFromString("hider"), std::nullopt);
    EXPECT_EQ(static_cast<std::int32_t>(Team::Hider), 1);  // stored in data as 1
}

}  // namespace
