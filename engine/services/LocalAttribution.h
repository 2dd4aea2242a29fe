#pragma once

#include <memory>

#include "engine/services/AnalyticsStore.h"
#include "engine/services/Attribution.h"

namespace engine::services {

// Attribution on the local store: the device id is made once per installation and kept there; the
// service reports itself initialised from its first frame on. Events are stored (service
// "attribution") and logged.
class LocalAttribution final : public Attribution {
public:
    explicit LocalAttribution(std::shared_ptr<AnalyticsStore> store) : store_(std::move(store)) {}

    bool IsInitialized() const override { return initialized_; }
    std::string deviceId() const override { return deviceId_; }
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& values) override;
    void Poll() override;

private:
    std::shared_ptr<AnalyticsStore> store_;
    std::string deviceId_;
    bool initialized_ = false;
};

}  // namespace engine::services
