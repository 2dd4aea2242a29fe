#include "support/ScopedTimeZone.h"

#include <ctime>

namespace tavrin::test {

ScopedTimeZone::ScopedTimeZone(const char* zone)
{
    tz_.emplace("TZ", zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // The old TZ must be back before tzset reads it.
    tz_.reset();
    tzset();
}

}  // namespace tavrin::test
