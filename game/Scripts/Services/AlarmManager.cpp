/*
 * Settles which instance may plan, then lets that one replace the whole reminder plan once. Awake
 * claims the static pointer or destroys a duplicate's root; OnEnable compares against that
 * pointer, so Awake has to run first. The plan itself is a cancel of everything followed by a
 * fresh registration.
 */
#include "game/Scripts/Services/AlarmManager.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Scripts/Services/Alarm.h"

void AlarmManager::Awake()
{
    engine::GameObject& root = gameObject().transform().root().gameObject();
    if (instance_ == nullptr) {
        instance_ = this;
        gameObject().world().DontDestroyOnLoad(root);
        Alarm::Init();
    } else if (instance_ != this) {
        // OnEnable tests the pointer as well, so a duplicate plans nothing even if it is enabled
        // before it goes.
        engine::Object::Destroy(&root);
    }
}

void AlarmManager::OnEnable()
{
    // planned_ keeps a later disable and enable from planning again.
    if (planned_ || instance_ != this) return;
    planned_ = true;
    RegisterAlarm();
}

void AlarmManager::OnDestroy()
{
    // A duplicate on its way out must not clear the survivor's pointer.
    if (instance_ == this) instance_ = nullptr;
}

DateTime AlarmManager::GetFireTickAfterDays(int days, int hour, int minute)
{
    // Adding whole days as ticks leaves month ends to DateTime: 30 January plus 3 days gives 2
    // February. Only the date is used below.
    const DateTime day = DateTime::Now() + TimeSpan(static_cast<std::int64_t>(days) * DateTime::kTicksPerDay);
    return DateTime(day.Year(), day.Month(), day.Day(), hour, minute, 0, DateTimeKind::Local);
}

void AlarmManager::RegisterDailyAlarm()
{
    const std::string& title = engine::Application::productName();
    const auto& settings = NotificationSettings.settings;
    // Built once per setting, as the texts are the same on each day.
    std::vector<std::string> messages;
    messages.reserve(settings.size());
    for (size_t k = 0; k < settings.size(); ++k)
        messages.push_back(k % 2 == 0 ? "⭐ " + settings[k].NotificationString + " ⭐"
                                      : "⏰ " + settings[k].NotificationString + " ⏰");
    for (int d = 0; d < kDays; ++d) {
        for (size_t k = 0; k < settings.size(); ++k) {
            const std::string key = "DailyAlarm_" + std::to_string(d) + "_" + std::to_string(k);
            Alarm::Register(key, title, messages[k],
                            GetFireTickAfterDays(d, settings[k].Hour, settings[k].Minute), false);
        }
    }
}

void AlarmManager::AllUnRegister()
{
    Alarm::AllUnregister();
}

void AlarmManager::RegisterAlarm()
{
    // One commit for the whole plan (some 130 writes), not one wait on the disk each.
    engine::PlayerPrefs::Group group;
    Alarm::StoreOnce storeOnce;  // ends before the group, so the list goes in its transaction
    // Cancelling has to come first, or it would wipe out the new plan.
    AllUnRegister();
    RegisterDailyAlarm();
}
