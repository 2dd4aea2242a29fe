/*
 * Compares calendar dates as tuples, so the year decides first, then month, then day.
 */
#include "game/DorskExtension/Common/DateTimeExtension.h"

#include <tuple>

bool DateTimeExtension::IsDayAfter(const DateTime& current, const DateTime& compare)
{
    return std::tuple(compare.Year(), compare.Month(), compare.Day()) <
           std::tuple(current.Year(), current.Month(), current.Day());
}
