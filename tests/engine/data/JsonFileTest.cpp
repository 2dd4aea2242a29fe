#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/JsonFile.h"
#include "support/HeadlessWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::JsonFile;

// The parser alone keeps the last of two equal keys; every data file would then lose what came first
// without a word ("walls": [] appended to a map removes every wall).
TEST(JsonFileTest, DuplicateKeysAreRefusedAndPlacedLikeFields)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"walls": [1], "walls": []})", R"(duplicate key "walls")"},
        {R"({"walls": [{"size": 1}, {"size": 1, "size": 2}]})", R"(walls[1]: duplicate key "size")"},
        {R"({"a": {"b": {"c": 1, "d": [], "c": 1}}})", R"(a.b: duplicate key "c")"},
        {R"([[{"x": 1}], [1, {"x": 1, "x": 1}]])", R"([1][1]: duplicate key "x")"},
        {R"({"a": [{"k": 1}, [2, 3], 4, {"k": 5, "m": {"k": 6, "k": 7}}]})", R"(a[3].m: duplicate key "k")"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(JsonFile::Parse(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
    // Keys are outside input as well: huge ones are quoted short wherever they show.
    const std::string huge(1'000'000, 'k');
    std::string problem;
    EXPECT_FALSE(JsonFile::Parse("{\"" + huge + "\": {\"" + huge + "\": 1, \"" + huge + "\": 2}}", problem));
    EXPECT_EQ(problem, JsonFile::Quote(huge) + ": duplicate key " + JsonFile::Quote(huge));
    EXPECT_LT(problem.size(), 200u);
    // And so is depth: a place in a deep document keeps its innermost part only.
    std::string deep, closing;
    for (int i = 0; i < 200; ++i) {
        deep += "{\"level" + std::to_string(i) + "\": [";
        closing = "]}" + closing;
    }
    EXPECT_FALSE(JsonFile::Parse(deep + "{\"x\": 1, \"x\": 2}" + closing, problem));
    EXPECT_LT(problem.size(), 200u) << problem;
    EXPECT_EQ(problem.rfind("...", 0), 0u) << problem;
    EXPECT_NE(problem.find("level199[0]: duplicate key \"x\""), std::string::npos) << problem;

    // The same key in different objects is no duplicate.
    const auto fine =
        JsonFile::Parse(R"({"a": {"k": 1}, "b": [{"k": 2}, {"k": 3}], "k": {"k": 4}})", problem);
    ASSERT_TRUE(fine) << problem;
    EXPECT_EQ((*fine)["b"][1]["k"], 3);
    EXPECT_EQ((*fine)["k"]["k"], 4);
}

TEST(JsonFileTest, UnreadableFilesAreAProblemNotAnException)
{
    tavrin::test::TempDir dir;
    const fs::path fifo = dir.path() / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        fs::path file;
        const char* problem;
    } cases[] = {
        {dir.path() / "absent.json", "cannot open the file"},
        {dir.path(), "cannot read the file: it is a directory"},
        // Opening a FIFO with no writer would block start-up for ever.
        {fifo, "cannot read the file: not a regular file"},
        // A regular file whose read fails: the first page of this process's memory is never mapped.
        {"/proc/self/mem", "cannot read the file: Input/output error"},
    };
    for (const auto& c : cases) {
        const auto started = std::chrono::steady_clock::now();
        std::string problem;
        EXPECT_FALSE(JsonFile::Read(c.file, problem)) << c.file;
        EXPECT_EQ(problem, c.problem) << c.file;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.file;
    }
}

TEST(JsonFileTest, ParseProblemsSayWhere)
{
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {"{\n  \"a\": 1,,\n}", "not valid JSON at line 2, column 10"},
        {"", "not valid JSON at line 1, column 1"},
        // Past double's range: placed like a field, since no line is known.
        {R"({"a": 1e999})", "a: not valid JSON: a number is out of range"},
        {R"({"Datas": [{"N": 1}, {"M": 2, "N": -1e999}]})",
         "Datas[1].N: not valid JSON: a number is out of range"},
        {R"({"size": [20, 1e400]})", "size[1]: not valid JSON: a number is out of range"},
        {"1e999", "not valid JSON: a number is out of range"},
    };
    for (const auto& c : cases) {
        std::string problem;
        EXPECT_FALSE(JsonFile::Parse(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.problem) << c.text;
    }
}

TEST(JsonFileTest, QuoteKeepsAShortPrefixOfALongValue)
{
    EXPECT_EQ(JsonFile::Quote("Nova"), "\"Nova\"");
    EXPECT_EQ(JsonFile::Quote(std::string(40, 'a')), "\"" + std::string(40, 'a') + "\"");
    EXPECT_EQ(JsonFile::Quote(std::string(50'000'000, 'a')),
              "\"" + std::string(40, 'a') + "...\" (50000000 characters)");
    // A cut never splits a character: "é" is two bytes, the 40th byte is the first of one.
    const std::string accents = std::string(39, 'a') + "\xC3\xA9\xC3\xA9";
    EXPECT_EQ(JsonFile::Quote(accents), "\"" + std::string(39, 'a') + "...\" (43 characters)");
}

}  // namespace
