/*
 * Writes attribution events as JSON to the store and the log. The device id stays empty and
 * IsInitialized false until the first Poll reads the id; later polls return at once.
 */
#include "engine/services/LocalAttribution.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::services {

void LocalAttribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& values)
{
    const std::string text =
        nlohmann::ordered_json(values).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    store_->Append("attribution", name, text);
    Log::Info("Attribution: " + name + " " + text);
}

void LocalAttribution::Poll()
{
    if (initialized_) return;
    deviceId_ = store_->DeviceId();
    initialized_ = true;
}

}  // namespace engine::services
