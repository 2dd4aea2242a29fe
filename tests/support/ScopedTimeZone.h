#pragma once

#include <optional>

#include "support/ScopedEnv.h"

namespace tavrin::test {

// Makes `zone` (a TZ value such as a POSIX rule "CET-1CEST,M3.5.0,M10.5.0/3") the local time zone for one
// scope and restores the previous one.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<ScopedEnv> tz_;
};

}  // namespace tavrin::test
