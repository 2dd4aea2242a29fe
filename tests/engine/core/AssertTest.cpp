#include <gtest/gtest.h>

#include <string>

#include "engine/core/Assert.h"
#include "support/HeadlessWorld.h"

namespace {

constexpr int kAssertLine = __LINE__ + 4;

int Checked(int value)
{
    TAVRIN_ASSERT(value >= 0, "a count below zero");
    return value < 0 ? 0 : value;  // the safe fallback a release build goes on with
}

const std::string kPlace =
    "AssertTest.cpp:" + std::to_string(kAssertLine) + ": value >= 0 (a count below zero)";

}  // namespace

TEST(AssertTest, ABrokenInvariantNamesItsPlace)
{
#ifdef NDEBUG
    tavrin::test::LogCapture log;
    EXPECT_EQ(Checked(3), 3);
    EXPECT_TRUE(log.errors().empty());
    EXPECT_EQ(Checked(-1), 0) << "a release build logs and goes on";
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Broken invariant at ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(kPlace), std::string::npos) << errors[0];
#else
    EXPECT_DEATH(Checked(-1), "Broken invariant at .*AssertTest.cpp:" + std::to_string(kAssertLine));
#endif
}
