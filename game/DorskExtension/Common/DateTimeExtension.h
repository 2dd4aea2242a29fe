#pragma once

#include "game/DorskExtension/Common/DateTime.h"

class DateTimeExtension {
public:
    // True when compare's calendar date (year, month, day as the values hold them, kinds ignored) is
    // before current's. The time of day does not matter.
    static bool IsDayAfter(const DateTime& current, const DateTime& compare);
};
