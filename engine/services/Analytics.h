#pragma once

#include <functional>
#include <span>
#include <string>
#include <variant>

namespace engine::services {

// One named value of an analytics event: text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

// An analytics service: events with an ordered list of parameters.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters = {}) = 0;
    // The service's id of this installation, delivered on the main thread on a later frame.
    virtual void RequestInstanceId(std::function<void(const std::string&)> done) = 0;
    virtual void Poll() = 0;
};

}  // namespace engine::services
