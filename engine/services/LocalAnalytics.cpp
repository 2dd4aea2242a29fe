/*
 * Turns an event's parameters into one line of JSON, which goes to both the store and the log.
 * Requests for the instance id are only queued; Poll answers them, so a callback never runs inside
 * the call that registered it.
 */
#include "engine/services/LocalAnalytics.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::services {

void LocalAnalytics::LogEvent(const std::string& name, std::span<const AnalyticsParameter> parameters)
{
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& parameter : parameters) {
        if (const double* number = std::get_if<double>(&parameter.value)) {
            // JSON has no NaN or infinity; such a value is recorded as null rather than lost.
            values[parameter.name] = std::isfinite(*number) ? nlohmann::ordered_json(*number) : nullptr;
        } else {
            values[parameter.name] = std::get<std::string>(parameter.value);
        }
    }
    // With the replace handler, invalid UTF-8 in a name or value becomes U+FFFD; the default
    // handler would throw.
    const std::string text = values.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store_->Append("analytics", name, text);
    Log::Info("Analytics: " + name + " " + text);
}

void LocalAnalytics::RequestInstanceId(std::function<void(const std::string&)> done)
{
    if (done) pendingIds_.push_back(std::move(done));
}

void LocalAnalytics::Poll()
{
    if (pendingIds_.empty()) return;
    // The queue is taken over first, so a callback may request the id again: its request lands in
    // the emptied member and waits for the next Poll.
    auto pending = std::move(pendingIds_);
    pendingIds_.clear();
    const std::string id = store_->DeviceId();
    for (auto& done : pending) done(id);
}

}  // namespace engine::services
