/*
 * Checks that a JSON array turns into a vector of the requested type, and that bad text gives an
 * empty vector and one warning. The fixture captures the log for the length of a test, so both the
 * results and the warnings can be checked.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/DorskExtension/Common/JsonHelper.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::LogLevel;
using tavrin::test::LogCapture;

class JsonHelperTest : public ::testing::Test {
protected:
    std::size_t warnings() const { return log_.Count(LogLevel::Warning); }

    LogCapture log_;
};

TEST_F(JsonHelperTest, ReadsABareArrayInOrder)
{
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[3, 1, 2]"), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(JsonHelper::getJsonArray<int>("[]"), std::vector<int>{});
    EXPECT_EQ(JsonHelper::getJsonArray<std::string>(R"(["a", "b \"c\""])"),
              (std::vector<std::string>{"a", "b \"c\""}));
    EXPECT_EQ(JsonHelper::getJsonArray<double>("[0.25, -1e3]"), (std::vector<double>{0.25, -1000.0}));
    const std::int64_t big = std::numeric_limits<std::int64_t>::min();
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so integers must
    // not pass through one.
    EXPECT_EQ(JsonHelper::getJsonArray<std::int64_t>("[" + std::to_string(big) + ", 9007199254740993]"),
              (std::vector<std::int64_t>{big, 9'007'199'254'740'993}));
    EXPECT_EQ(warnings(), 0u);
}

TEST_F(JsonHelperTest, TextThatIsNotSuchAnArrayGivesAnEmptyListWithAWarning)
{
    // The last text begins with a good element: one bad element empties the whole list, and no
    // partial result comes back.
    for (const char* text : {"", "[1, 2", "{\"a\": 1}", "[\"x\"]", "7", "[1, {\"b\": 2}]"}) {
        // Clears the record so that the count below belongs to this text alone.
        log_.Clear();
        EXPECT_TRUE(JsonHelper::getJsonArray<int>(text).empty()) << text;
        EXPECT_EQ(warnings(), 1u) << text;
    }
}

TEST_F(JsonHelperTest, TheWrapperWritesWhatItReads)
{
    const JsonHelper::Wrapper<int> wrapper{{4, 5}};
    // Converts implicitly to an object with the single key "array"; the last check reads the same
    // object back.
    const nlohmann::json json = wrapper;
    EXPECT_EQ(json.dump(), R"({"array":[4,5]})");
    EXPECT_EQ(json.get<JsonHelper::Wrapper<int>>().array, (std::vector<int>{4, 5}));
}

}  // namespace
