#pragma once

#include <map>
#include <string>

namespace engine::services {

// The install-attribution service: a device id and events with text parameters.
class Attribution {
public:
    virtual ~Attribution() = default;
    // False until the service has started; the ad service waits for it.
    virtual bool IsInitialized() const = 0;
    // Stable for the installation; empty until initialised.
    virtual std::string deviceId() const = 0;
    virtual void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) = 0;
    virtual void Poll() = 0;
};

}  // namespace engine::services
