#pragma once

#include <string>
#include <vector>

#include "game/DorskExtension/Common/DateTime.h"
#include "game/Scripts/Services/Entry.h"

// The notification scheduler: remembers which notification id belongs to which key and hands the
// notifications to the platform. Ids are the lowest free non-negative integers. Persisted under
// "ALARM_" + key (the id) and "Alarm" (the entry list, a JSON array).
class Alarm {
public:
    static constexpr const char* PREFIX = "ALARM_";
    static constexpr const char* LIST_KEY = "Alarm";

    // Schedules at an absolute local time; a time that is not in the future is not scheduled.
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         const DateTime& alarmTime, bool isSoundEnabled);
    // Schedules after a delay in hours, replacing what the key had.
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         double intervalHours, bool isSoundEnabled);
    static void Unregister(const std::string& key);
    // Cancels every pending notification it knows, forgets every key, clears the shown ones.
    static void AllUnregister();
    // Reads the stored entry list (an unreadable list is dropped with a warning).
    static void Init();
    static int AlarmCount();
    static const std::vector<Entry>& entrys() { return entries_; }

    // While one lives, the entry list is written once, when the last ends, instead of after every
    // registration (a plan of 62 rewrote a growing list 62 times).
    class StoreOnce {
    public:
        StoreOnce() { ++held_; }
        ~StoreOnce();
        StoreOnce(const StoreOnce&) = delete;
        StoreOnce& operator=(const StoreOnce&) = delete;
    };

private:
    static void Store();
    static inline std::vector<Entry> entries_;
    static inline int held_ = 0;
    static inline bool storeWanted_ = false;
};
