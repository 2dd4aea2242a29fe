/*
 * Tests the schedule kept by LocalNotifications with the desktop turned off, so that a shown note
 * is simply a log line. Time comes from a variable in the fixture, which lets a test make a note
 * due without waiting. Send and Cancel change the schedule in the file, Poll shows what is due,
 * and a store opened later on the same file finds what is still pending.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/services/LocalNotifications.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::services::LocalNotifications;
using engine::services::NotificationRequest;
using tavrin::test::LogCapture;
using tavrin::test::TempDir;

class Notifications : public ::testing::Test {
protected:
    std::unique_ptr<LocalNotifications> Open()
    {
        LocalNotifications::Options options;
        options.desktop = false;
        // The store reads the fixture's variable at each call, so a test moves time by changing
        // nowMs. The store must not outlive the fixture.
        options.nowMs = [this] { return nowMs; };
        return std::make_unique<LocalNotifications>(dir.path() / "notifications.db", options);
    }
    static NotificationRequest Request(int id, std::int64_t delayMs, const char* message)
    {
        NotificationRequest request;
        request.id = id;
        request.delayMs = delayMs;
        request.title = "Tavrin";
        request.message = message;
        return request;
    }
    // Reads the file by its path and not through an open store. A test may call it while a store
    // has the same file open.
    std::string Listing()
    {
        std::ostringstream out;
        std::string error;
        EXPECT_TRUE(LocalNotifications::PrintJsonLines(dir.path() / "notifications.db", out, &error))
            << error;
        return out.str();
    }

    TempDir dir;
    LogCapture log;
    std::int64_t nowMs = 1'773'100'000'000;  // a fixed moment
};

TEST_F(Notifications, SameIdReplacesCancelRemovesAndTheScheduleOutlivesTheRun)
{
    {
        // Id 0 is first set for 60 s and then replaced at 90 s, and id 2 is cancelled. That leaves
        // id 1 at 30 s and id 0 at 90 s.
        auto store = Open();
        store->Send(Request(0, 60'000, "first"));
        store->Send(Request(1, 30'000, "second"));
        store->Send(Request(0, 90'000, "first again"));
        store->Send(Request(2, 10'000, "third"));
        store->Cancel(2);
        store->Cancel(7);  // unknown: nothing
    }
    // The first store was destroyed with its block, so what is pending here was read back from the
    // file.
    auto store = Open();
    const auto pending = store->Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].message, "second") << "soonest first";
    EXPECT_EQ(pending[1].message, "first again");
    // The relative delay is stored as an absolute moment, counted from the clock at the time of
    // Send.
    EXPECT_EQ(pending[1].dueMs, nowMs + 90'000);
    const std::string listing = Listing();
    EXPECT_NE(listing.find(R"("id":1,"due":")"), std::string::npos) << listing;
    EXPECT_NE(listing.find(R"("title":"Tavrin","message":"second","channel":"default"})"), std::string::npos);
}

TEST_F(Notifications, DueOnesAreShownOnceThenClearedWhenAsked)
{
    auto store = Open();
    store->Send(Request(0, 0, "now"));
    store->Send(Request(1, 5'000, "later"));
    store->Poll();
    EXPECT_TRUE(log.Contains("Notification: Tavrin: now"));
    EXPECT_FALSE(log.Contains("later"));
    log.Clear();
    store->Poll();
    EXPECT_FALSE(log.Contains("Notification:")) << "shown once";
    // This brings the clock exactly to the second note's due moment, so the test also fixes that a
    // note due right now is shown.
    nowMs += 5'000;
    store->Poll();
    EXPECT_TRUE(log.Contains("Notification: Tavrin: later"));
    EXPECT_TRUE(store->Pending().empty());
    store->Cancel(0);  // a shown notification is not pending any more; the id is free again
    store->ClearShown();
    store->Send(Request(0, 1'000, "reused"));
    // Only the reused id counts: the note shown earlier under id 0 neither blocks the new one nor
    // adds to it.
    EXPECT_EQ(store->Pending().size(), 1u);
}

TEST_F(Notifications, ListingAFileThatIsNotANotificationStoreFails)
{
    EXPECT_EQ(Listing(), "") << "no file yet: nothing to list";
    std::ofstream(dir.path() / "notifications.db") << "not a database at all, just text";
    std::ostringstream out;
    std::string error;
    // Called directly because Listing expects success. A file that is missing gives an empty list,
    // but one with foreign content is an error that names the file.
    EXPECT_FALSE(LocalNotifications::PrintJsonLines(dir.path() / "notifications.db", out, &error));
    EXPECT_NE(error.find("notifications.db: not a notification file"), std::string::npos) << error;
}

}  // namespace
