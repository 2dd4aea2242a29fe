#pragma once

#include <cstdint>
#include <string>

#include "engine/math/Math.h"

namespace engine::services {

// A local notification handed to the platform.
struct NotificationRequest {
    int id = 0;                // a new request with the id of a pending one replaces it
    std::int64_t delayMs = 0;  // from now; 0 or less shows it at once
    std::string title;
    std::string message;
    Color accentColor{1.f, 1.f, 1.f, 1.f};
    bool sound = false;
    bool vibrate = false;
    bool lights = false;
    std::string icon;
    std::string soundName;
    std::string channel = "default";
};

// The platform's local-notification service.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void Send(const NotificationRequest& request) = 0;
    virtual void Cancel(int id) = 0;
    // Removes the notifications that are showing (pending ones stay).
    virtual void ClearShown() = 0;
    virtual void Poll() = 0;
};

}  // namespace engine::services
