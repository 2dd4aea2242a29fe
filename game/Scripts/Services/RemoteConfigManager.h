#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

namespace API::RemoteConfig {

// Holds the one server-side value of the game, the minimum interval between two interstitials
// (fullCappingTime, seconds of game time). Once the ad controller has offered the first app-open ad,
// and 6 s of real time later, it starts the remote-configuration service, hands it the default,
// fetches without a cache, activates and copies the value. Until then, and when the fetch fails,
// the scene's default stays. A server value that is not a finite number >= 0 is ignored with a
// warning. The first instance survives scene loads; later ones remove their own root.
class RemoteConfigManager : public engine::Behaviour {
public:
    static constexpr double kStartDelaySeconds = 6.0;

    static RemoteConfigManager* Ins() { return instance_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Adds a default handed to the service at start; a key can be added once (a second add is an
    // error and changes nothing).
    void SetDefault(const std::string& key, double defaultValue);

    bool IsFetchComplete = false;
    bool IsUseRemoteConfig = true;
    std::string FullCappingTimeKey = "full_capping_time";
    float fullCappingTime = 30.f;

private:
    engine::Routine WaitInitServices();
    void OnDependencies(bool available);
    void FetchDataAsync();
    void FetchComplete();
    void CopyValue();

    static inline RemoteConfigManager* instance_ = nullptr;
    std::map<std::string, double> defaults;
    bool started_ = false;
};

}  // namespace API::RemoteConfig
