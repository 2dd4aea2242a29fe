/*
 * Exercises the reminder code against a local notification store and a clock the tests set by
 * hand. Alarm keeps a list of entries in the preferences, plus one ALARM_ key per reminder holding
 * its notification id, and the tests check that list, keys and store agree. Calling Alarm::Init
 * again stands for the next start of the game, since it reloads the list from the preferences.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/Services.h"
#include "game/Scripts/Services/Alarm.h"
#include "game/Scripts/Services/AlarmManager.h"
#include "support/HeadlessWorld.h"
#include "tests/game/Scripts/Services/LocalClock.h"

namespace {

using engine::PlayerPrefs;
using engine::services::LocalNotifications;
using tavrin::test::HeadlessWorld;
using tavrin::test::LocalClock;

// A world whose notification store is a file in the data folder, on the same pinned clock as the game.
class Alarms : public ::testing::Test {
protected:
    Alarms()
    {
        LocalNotifications::Options options;
        options.desktop = false;
        options.nowMs = [this] {
            // Ticks are 100 ns each, so dividing by 10,000 gives milliseconds since the Unix
            // epoch. The clock holds local time and must be converted to UTC first.
            return (clock.now().ToUniversalTime().Ticks() - DateTime::kUnixEpochTicks) / 10'000;
        };
        auto owned = std::make_unique<LocalNotifications>(headless.dataDir() / "notifications.db", options);
        store = owned.get();
        engine::services::Services::Of(headless.world()).SetNotifications(std::move(owned));
        Alarm::Init();
    }
    // The destructor body runs before the members are destroyed, so the world and the clock still
    // exist during this call.
    ~Alarms() override { Alarm::Init(); }

    // Pending notifications by id: "<local due time> <message>".
    std::map<int, std::string> Pending()
    {
        std::map<int, std::string> pending;
        for (const auto& row : store->Pending())
            pending[row.id] = engine::services::LocalIsoTime(row.dueMs) + " " + row.message;
        return pending;
    }
    AlarmManager& StartReminders()
    {
        auto& manager = headless.Create("AlarmManager").AddComponent<AlarmManager>();
        return manager;
    }

    // Declared before the world so that it outlives it: the store's nowMs callback reads this
    // clock through the fixture.
    LocalClock clock{DateTime(2026, 3, 10, 14, 0, 0, DateTimeKind::Local)};
    HeadlessWorld headless;
    LocalNotifications* store = nullptr;
};

TEST_F(Alarms, DailyPlanCoversThirtyOneDaysAndSkipsWhatHasPassed)
{
    engine::GameObject& object = headless.Create("AlarmManager");
    // The object stays inactive while the component is added, so the settings are in place before
    // activation starts the manager.
    object.SetActive(false);
    auto& manager = object.AddComponent<AlarmManager>();
    manager.NotificationSettings.settings = {{"Lunch run", 12, 0}, {"Evening hunt", 20, 0}};
    object.SetActive(true);

    const auto pending = Pending();
    // Two reminders on each of 31 days make 62, less today's 12:00, which is past at 14:00. Ids
    // run from 0 to 60, and day 30 is 9 April.
    ASSERT_EQ(pending.size(), 61u) << "day 0 has only its 20:00 reminder left";
    EXPECT_EQ(pending.at(0), "2026-03-10T20:00:00 ⏰ Evening hunt ⏰");
    EXPECT_EQ(pending.at(1), "2026-03-11T12:00:00 ⭐ Lunch run ⭐");
    EXPECT_EQ(pending.at(2), "2026-03-11T20:00:00 ⏰ Evening hunt ⏰");
    EXPECT_EQ(pending.at(60), "2026-04-09T20:00:00 ⏰ Evening hunt ⏰");
    // Keys end in the day and the position in the settings, so 0_1 is today's evening reminder.
    // The skipped 0_0 gets neither a key nor an id.
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_DailyAlarm_0_1", -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("ALARM_DailyAlarm_0_0"));
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_DailyAlarm_30_1", -1), 60);
    EXPECT_EQ(Alarm::AlarmCount(), 61);
    for (const auto& row : store->Pending()) EXPECT_EQ(row.title, "Tavrin");
}

TEST_F(Alarms, EveryStartReplacesThePlanAndKeepsOtherKeysApart)
{
    Alarm::Register("SpinAlarm", "FREE DAILY SPIN IS READY!", "Comeback and get attractive rewards", 2.0,
                    false);
    ASSERT_EQ(PlayerPrefs::GetInt("ALARM_SpinAlarm", -1), 0);

    // The next start: every pending reminder and key of the last plan goes before the new plan.
    clock.Set(DateTime(2026, 3, 12, 9, 0, 0, DateTimeKind::Local));
    Alarm::Init();
    Alarm::AllUnregister();
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("ALARM_SpinAlarm"));
    // Noon is three hours ahead of the moved clock, so this is scheduled, and it takes id 0, which
    // the spin reminder held before.
    Alarm::Register("DailyAlarm_0_0", "Tavrin", "⭐ a ⭐", DateTime(2026, 3, 12, 12, 0, 0, DateTimeKind::Local),
                    false);
    ASSERT_EQ(PlayerPrefs::GetInt("ALARM_DailyAlarm_0_0", -1), 0);

    // The spin's key is gone, so unregistering it cannot cancel the reminder that now has id 0.
    Alarm::Unregister("SpinAlarm");
    EXPECT_EQ(Pending().size(), 1u);
    Alarm::Register("SpinAlarm", "FREE DAILY SPIN IS READY!", "Comeback and get attractive rewards", 2.0,
                    false);
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_SpinAlarm", -1), 1);
    EXPECT_EQ(Pending().size(), 2u);
}

TEST_F(Alarms, IdsAreTheLowestFreeOnesAndAReRegistrationReplacesItsNotification)
{
    for (const char* key : {"a", "b", "c", "d"}) Alarm::Register(key, "t", key, 1.0, false);
    Alarm::Unregister("c");  // ids 0, 1 and 3 in use
    Alarm::Register("e", "t", "e", 1.0, false);
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_e", -1), 2);
    // Ids 0 to 3 are all taken once "e" has filled the gap, so the next one is 4.
    Alarm::Register("f", "t", "f", 1.0, false);
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_f", -1), 4);

    // "a" again: its old notification is cancelled and it takes the lowest free id, its own.
    Alarm::Register("a", "t", "a again", 3.0, false);
    EXPECT_EQ(PlayerPrefs::GetInt("ALARM_a", -1), 0);
    const auto pending = Pending();
    EXPECT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending.at(0), "2026-03-10T17:00:00 a again");
    EXPECT_EQ(Alarm::AlarmCount(), 5);
}

TEST_F(Alarms, TheListSurvivesARestartAndAnUnreadableOneIsDropped)
{
    Alarm::Register("a", "t", "first", 1.0, true);
    Alarm::Register("b", "t", "second", 1.0, true);
    Alarm::Init();  // as at the next start
    ASSERT_EQ(Alarm::AlarmCount(), 2);
    EXPECT_EQ(Alarm::entrys()[1].msg, "second");
    // The delay is in hours: 14:00 plus 1.0 is 15:00.
    EXPECT_EQ(Alarm::entrys()[1].date, DateTime(2026, 3, 10, 15, 0, 0, DateTimeKind::Local));

    // The index is text where a number belongs, and that one bad entry discards the whole list.
    PlayerPrefs::SetString("Alarm", R"([{"index": "zero"}])");
    Alarm::Init();
    EXPECT_EQ(Alarm::AlarmCount(), 0);
    EXPECT_TRUE(headless.log().Contains("is not a list of entries"));
}

TEST_F(Alarms, TimesInThePastAreNotScheduled)
{
    Alarm::Register("late", "t", "m", DateTime(2026, 3, 10, 13, 59, 0, DateTimeKind::Local), false);
    // A time equal to the clock counts as past too; only a later one is scheduled.
    Alarm::Register("now", "t", "m", DateTime(2026, 3, 10, 14, 0, 0, DateTimeKind::Local), false);
    EXPECT_TRUE(Pending().empty());
    EXPECT_FALSE(PlayerPrefs::HasKey("ALARM_late"));
}

TEST_F(Alarms, DueNotificationsAreShownOnceAndLogged)
{
    // One second in hours, so it is due at 14:00:01: not yet at the first step, but past once the
    // clock reads 14:00:02.
    Alarm::Register("soon", "Tavrin", "Come back", 1.0 / 3600.0, false);
    headless.Step();
    EXPECT_FALSE(headless.log().Contains("Notification: Tavrin: Come back"));
    clock.Set(DateTime(2026, 3, 10, 14, 0, 2, DateTimeKind::Local));
    headless.Step();
    headless.Step();
    EXPECT_TRUE(headless.log().Contains("Notification: Tavrin: Come back"));
    EXPECT_TRUE(Pending().empty());
    // Clearing the log removes the first showing, so a match after this could only come from a
    // second one.
    headless.log().Clear();
    headless.StepSeconds(3.0);
    EXPECT_FALSE(headless.log().Contains("Notification:")) << "shown once";
}

}  // namespace
