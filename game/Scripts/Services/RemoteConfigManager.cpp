/*
 * Brings the interstitial interval from the remote service into the game through a chain of
 * callbacks. The coroutine started in OnEnable waits for the ad controller, then each step starts
 * the next from its own completion: dependency check, defaults, fetch, activation, copy. A failed
 * dependency check ends the chain, while a failed fetch still reaches the copy.
 */
#include "game/Scripts/Services/RemoteConfigManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/Scripts/Services/MaxMediationController.h"

namespace API::RemoteConfig {

namespace {

engine::services::RemoteConfig& Service(engine::Behaviour& host)
{
    return engine::services::Services::Of(host.gameObject().world()).remoteConfig();
}

}  // namespace

void RemoteConfigManager::Awake()
{
    engine::GameObject& root = gameObject().transform().root().gameObject();
    if (instance_ == nullptr) {
        instance_ = this;
        gameObject().world().DontDestroyOnLoad(root);
    } else if (instance_ != this) {
        engine::Object::Destroy(&root);
    }
}

// Runs again on a re-enable, so started_ keeps the chain to one run; the instance test stops a
// duplicate whose root Awake has already marked for destruction.
void RemoteConfigManager::OnEnable()
{
    if (started_ || instance_ != this) return;
    started_ = true;
    StartCoroutine(WaitInitServices());
}

// Only the registered instance clears the pointer; a duplicate being destroyed must not unregister
// the survivor.
void RemoteConfigManager::OnDestroy()
{
    if (instance_ == this) instance_ = nullptr;
}

// emplace keeps the first value, so a caller that sets FullCappingTimeKey before the service
// starts wins over fullCappingTime, which OnDependencies adds later.
void RemoteConfigManager::SetDefault(const std::string& key, double defaultValue)
{
    if (!defaults.emplace(key, defaultValue).second)
        engine::Log::Error("RemoteConfigManager: the default of \"" + key + "\" is already set");
}

engine::Routine RemoteConfigManager::WaitInitServices()
{
    auto adsReady = [] {
        const MaxMediationController* ads = MaxMediationController::Ins();
        return ads != nullptr && ads->CanInitRemoteConfig;
    };
    co_await engine::WaitUntil(adsReady);
    co_await engine::WaitForSecondsRealtime(kStartDelaySeconds);
    Service(*this).CheckAndFixDependencies([this](engine::services::RemoteConfigStatus status) {
        OnDependencies(status == engine::services::RemoteConfigStatus::Available);
    });
}

void RemoteConfigManager::OnDependencies(bool available)
{
    if (!available) {
        engine::Log::Error("Remote config: the service could not start; the default interval stays");
        return;
    }
    engine::Log::Info("Remote config: service started");
    SetDefault(FullCappingTimeKey, static_cast<double>(fullCappingTime));
    Service(*this).SetDefaults(defaults, [this] { FetchDataAsync(); });
}

void RemoteConfigManager::FetchDataAsync()
{
    Service(*this).Fetch(0.0, [this] { FetchComplete(); });
}

void RemoteConfigManager::FetchComplete()
{
    engine::Log::Info("Remote config: fetch complete");
    engine::services::RemoteConfig& service = Service(*this);
    if (service.lastFetchStatus() == engine::services::FetchStatus::Success) {
        service.Activate([this] { CopyValue(); });
    } else {
        // Nothing is activated after a failed fetch, but the copy still runs, so IsFetchComplete
        // turns true either way.
        CopyValue();
    }
}

void RemoteConfigManager::CopyValue()
{
    // Set before the check below, so true means the attempt ended, not that a server value was
    // taken.
    IsFetchComplete = true;
    const double value = Service(*this).GetDouble(FullCappingTimeKey);
    // NaN would stop interstitials for good and a negative value would remove the capping.
    if (!std::isfinite(value) || value < 0.0 || value > 1e9) {
        char kept[32];
        // %g prints 30 as "30", where std::to_string would give "30.000000".
        std::snprintf(kept, sizeof kept, "%g", static_cast<double>(fullCappingTime));
        engine::Log::Warning("Remote config: \"" + FullCappingTimeKey +
                             "\" is not a finite number of seconds >= 0; keeping " + kept);
        return;
    }
    fullCappingTime = static_cast<float>(value);
}

}  // namespace API::RemoteConfig
