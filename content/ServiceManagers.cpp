/*
 * Creates one object per service in the given world and fills in its component through the
 * reference AddComponent returns, so the values are in place before the caller gets control back.
 */
#include "content/ServiceManagers.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/Scripts/Services/AlarmManager.h"
#include "game/Scripts/Services/MaxMediationController.h"
#include "game/Scripts/Services/RemoteConfigManager.h"

namespace content {

void AddServiceManagers(engine::World& world)
{
    auto& ads = world.CreateGameObject("MaxMediationController").AddComponent<MaxMediationController>();
    // The flags are joined with OR, so this one field carries all four ad formats.
    ads.TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Reward | TypeAdsMax::Banner | TypeAdsMax::AOA;

    auto& config =
        world.CreateGameObject("RemoteConfigManager").AddComponent<API::RemoteConfig::RemoteConfigManager>();
    config.IsUseRemoteConfig = true;
    config.FullCappingTimeKey = "full_capping_time";
    config.fullCappingTime = 30.f;

    auto& alarms = world.CreateGameObject("AlarmManager").AddComponent<AlarmManager>();
    // Assigning replaces the whole list; hours run on a 24-hour day, so 20 is eight in the
    // evening.
    alarms.NotificationSettings.settings = {
        {.NotificationString = "The ghosts are out. Can you stay hidden?", .Hour = 12, .Minute = 0},
        {.NotificationString = "One more round of hide and seek before bed?", .Hour = 20, .Minute = 0},
    };
}

}  // namespace content
