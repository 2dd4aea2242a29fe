/*
 * Runs pairs of dates through IsDayAfter and requires an answer that depends on year, month and
 * day alone. Every row gives the current date, the date to compare with and the expected result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/DorskExtension/Common/DateTimeExtension.h"

namespace {

TEST(DateTimeExtension, IsDayAfterComparesCalendarDatesOnly)
{
    struct Case {
        DateTime current;
        DateTime compare;
        bool expected;
    };
    // The first row is two minutes apart across midnight, after a leap day, and counts as a later
    // day. The second is almost 24 hours apart within one date and does not.
    const std::vector<Case> cases{
        {DateTime(2024, 3, 1, 0, 1, 0), DateTime(2024, 2, 29, 23, 59, 0), true},
        {DateTime(2024, 3, 1, 23, 59, 0), DateTime(2024, 3, 1, 0, 0, 0), false},
        {DateTime(2024, 3, 1, 0, 0, 0), DateTime(2024, 3, 1, 23, 59, 0), false},
        {DateTime(2025, 1, 1), DateTime(2024, 12, 31), true},
        {DateTime(2024, 12, 31), DateTime(2025, 1, 1), false},
        {DateTime(2024, 6, 1), DateTime(2024, 5, 31), true},
        {DateTime(2024, 5, 10), DateTime(2024, 6, 1), false},  // later month, smaller day
        {DateTime(2024, 6, 10), DateTime(2023, 7, 20), true},  // earlier year, later month and day
        {DateTime(2024, 6, 10), DateTime(2024, 6, 9), true},
        // Kinds are ignored: the fields are compared as they are.
        {DateTime(2024, 6, 10, 0, 0, 0, DateTimeKind::Utc),
         DateTime(2024, 6, 9, 23, 0, 0, DateTimeKind::Local), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTimeExtension::IsDayAfter(c.current, c.compare), c.expected)
            << "current " << c.current << ", compare " << c.compare;
    }
}

}  // namespace
