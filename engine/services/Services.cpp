/*
 * Builds a world's services on demand and polls them from a system registered at frame start. An
 * accessor fills its empty pointer with the local implementation and then keeps returning that
 * object until a setter replaces it. Analytics and attribution share ownership of one store.
 */
#include "engine/services/Services.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsStore.h"
#include "engine/services/HttpRemoteConfig.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/SdlHaptics.h"
#include "engine/services/Settings.h"

namespace engine::services {

namespace {

std::filesystem::path FileIn(const std::filesystem::path& folder, const char* name)
{
    // An empty folder must give an empty path, which means memory; joining would give a bare file
    // name in the working directory.
    return folder.empty() ? std::filesystem::path() : folder / name;
}

}  // namespace

Services::Services(World& world) : world_(world)
{
    system_ = world.AddSystem(FramePhase::FrameStart, [this] { Poll(); });
}

Services::~Services()
{
    // The registered callback holds `this`, so it must not outlive the object.
    world_.RemoveSystem(system_);
}

std::filesystem::path Services::dataDirectory() const
{
    const std::filesystem::path prefs = PlayerPrefs::Path();
    return prefs.empty() ? std::filesystem::path() : prefs.parent_path();
}

AnalyticsStore& Services::store()
{
    // The folder is looked up once, here: a preference store opened later does not move an
    // analytics file already in use.
    if (!store_)
        store_ = std::make_shared<AnalyticsStore>(FileIn(dataDirectory(), AnalyticsStore::kFileName));
    return *store_;
}

AdNetwork& Services::ads()
{
    if (!ads_) ads_ = std::make_unique<LocalAdNetwork>(world_, LocalAdNetwork::Options{});
    return *ads_;
}

Attribution& Services::attribution()
{
    if (!attribution_) {
        // Called for its side effect of filling store_, which could otherwise still be null when
        // it is handed over below.
        store();
        attribution_ = std::make_unique<LocalAttribution>(store_);
    }
    return *attribution_;
}

Analytics& Services::analytics()
{
    if (!analytics_) {
        // As for attribution: whichever of the two services is asked for first creates the store,
        // and the other reuses it.
        store();
        analytics_ = std::make_unique<LocalAnalytics>(store_);
    }
    return *analytics_;
}

RemoteConfig& Services::remoteConfig()
{
    // The URL is an empty string when the environment variable is not set.
    if (!remoteConfig_)
        remoteConfig_ = std::make_unique<HttpRemoteConfig>(
            HttpRemoteConfig::Options{.url = Setting("TAVRIN_REMOTE_CONFIG_URL"),
                                      .storeFile = FileIn(dataDirectory(), "remote_config.json")});
    return *remoteConfig_;
}

Notifications& Services::notifications()
{
    if (!notifications_)
        notifications_ = std::make_unique<LocalNotifications>(
            FileIn(dataDirectory(), LocalNotifications::kFileName), LocalNotifications::Options{});
    return *notifications_;
}

Haptics& Services::haptics()
{
    if (!haptics_) haptics_ = std::make_unique<SdlHaptics>();
    return *haptics_;
}

void Services::Poll()
{
    // Only what exists is polled: a run that never uses a service never opens its file.
    if (attribution_) attribution_->Poll();
    if (ads_) ads_->Poll();
    if (analytics_) analytics_->Poll();
    if (remoteConfig_) remoteConfig_->Poll();
    // Haptics has no line here, since SdlHaptics does its work inside Play.
    if (notifications_) notifications_->Poll();
}

}  // namespace engine::services
