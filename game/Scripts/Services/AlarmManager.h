#pragma once

#include "engine/core/Behaviour.h"
#include "game/DorskExtension/Common/DateTime.h"
#include "game/Scripts/Services/ListNotificationSetting.h"

// Plans the daily reminders at every start of the application: for each of the next 31 days (today
// included) one notification per setting, under the key "DailyAlarm_<day>_<setting>", titled with the
// product name; even settings read "⭐ text ⭐", odd ones "⏰ text ⏰". Times already past are skipped.
// The first instance survives scene loads; later ones remove their own root.
class AlarmManager : public engine::Behaviour {
public:
    static constexpr int kDays = 31;

    static AlarmManager* Ins() { return instance_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Local date `days` after today, at hour:minute:00.
    static DateTime GetFireTickAfterDays(int days, int hour, int minute);

    ListNotificationSetting NotificationSettings;

private:
    void RegisterDailyAlarm();
    void AllUnRegister();
    void RegisterAlarm();

    static inline AlarmManager* instance_ = nullptr;
    bool planned_ = false;
};
