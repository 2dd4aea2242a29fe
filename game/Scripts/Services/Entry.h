#pragma once

#include <string>

#include "game/DorskExtension/Common/DateTime.h"

// A scheduled notification as the scheduler remembers it. `key` is the registration key the id
// belongs to, kept so that cancelling everything can also forget every key.
struct Entry {
    int index = 0;  // the notification id
    std::string title;
    std::string msg;
    DateTime date;  // local
    std::string key;
};
