#pragma once

#include <string>

// One daily reminder: its text and local time of day.
struct NotificationSetting {
    std::string NotificationString;
    int Hour = 12;    // 0..23
    int Minute = 0;   // 0..59
};
