/*
 * Holds the reminder settings; an entry's position becomes part of its notification key.
 */
#pragma once

#include <vector>

#include "game/Scripts/Services/NotificationSetting.h"

struct ListNotificationSetting {
    std::vector<NotificationSetting> settings;
};
