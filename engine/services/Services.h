#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/World.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"
#include "engine/services/RemoteConfig.h"

namespace engine::services {

class AnalyticsStore;

// The platform services of a world. Each is created on first use with its local implementation,
// unless one was set before (tests set scripted or loopback ones). Every service is polled once per
// frame, at the frame start, on the main thread; that is where their events and results arrive.
//
// The local implementations keep their files in the data folder: the folder of the open preference
// store (in memory when there is none).
class Services final : public WorldSubsystem {
public:
    explicit Services(World& world);
    ~Services() override;

    static Services& Of(World& world) { return world.Subsystem<Services>(); }

    AdNetwork& ads();
    Attribution& attribution();
    Analytics& analytics();
    RemoteConfig& remoteConfig();
    Notifications& notifications();
    Haptics& haptics();

    void SetAds(std::unique_ptr<AdNetwork> ads) { ads_ = std::move(ads); }
    void SetAttribution(std::unique_ptr<Attribution> attribution) { attribution_ = std::move(attribution); }
    void SetAnalytics(std::unique_ptr<Analytics> analytics) { analytics_ = std::move(analytics); }
    void SetRemoteConfig(std::unique_ptr<RemoteConfig> config) { remoteConfig_ = std::move(config); }
    void SetNotifications(std::unique_ptr<Notifications> notifications)
    {
        notifications_ = std::move(notifications);
    }
    void SetHaptics(std::unique_ptr<Haptics> haptics) { haptics_ = std::move(haptics); }

    // Where the local implementations keep their files; empty means memory only.
    std::filesystem::path dataDirectory() const;

private:
    void Poll();
    AnalyticsStore& store();

    World& world_;
    int system_ = 0;
    std::shared_ptr<AnalyticsStore> store_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<Attribution> attribution_;
    std::unique_ptr<Analytics> analytics_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<Notifications> notifications_;
    std::unique_ptr<Haptics> haptics_;
};

}  // namespace engine::services
