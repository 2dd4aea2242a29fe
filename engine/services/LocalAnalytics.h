#pragma once

#include <memory>
#include <vector>

#include "engine/services/Analytics.h"
#include "engine/services/AnalyticsStore.h"

namespace engine::services {

// Analytics into the local store (service "analytics"), each event also logged as one info line:
//   Analytics: <name> {"param":value,...}
class LocalAnalytics final : public Analytics {
public:
    explicit LocalAnalytics(std::shared_ptr<AnalyticsStore> store) : store_(std::move(store)) {}

    void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters = {}) override;
    void RequestInstanceId(std::function<void(const std::string&)> done) override;
    void Poll() override;

private:
    std::shared_ptr<AnalyticsStore> store_;
    std::vector<std::function<void(const std::string&)>> pendingIds_;
};

}  // namespace engine::services
