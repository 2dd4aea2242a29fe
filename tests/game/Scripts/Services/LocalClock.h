#pragma once

#include "game/DorskExtension/Common/DateTime.h"
#include "support/ScopedTimeZone.h"

namespace tavrin::test {

// Stands the game's wall clock at a chosen local time (in a fixed zone, UTC+1 with no clock changes)
// until it goes, so date rules can be stepped through.
class LocalClock {
public:
    explicit LocalClock(const DateTime& local) : zone_("XXX-1"), now_(local) { Install(); }
    ~LocalClock() { DateTime::SetUtcNowSource({}); }
    LocalClock(const LocalClock&) = delete;
    LocalClock& operator=(const LocalClock&) = delete;

    void Set(const DateTime& local) { now_ = local; }
    DateTime now() const { return now_; }

private:
    void Install()
    {
        DateTime::SetUtcNowSource(
            [this] { return DateTime(now_.Ticks(), DateTimeKind::Local).ToUniversalTime(); });
    }

    ScopedTimeZone zone_;
    DateTime now_;
};

}  // namespace tavrin::test
