/*
 * Runs LocalNotifications with its desktop option on against a missing session bus, a bus without
 * the notification service, a stale address, a service that answers and one that never does. Each
 * test sets up its bus before it opens the store, sends notes that are due at once and then calls
 * Poll the way a frame loop would. Results are read from two sides: the log, which gets
 * "Notification: title: message" when the desktop did not take the note, and the test bus, which
 * records what was shown and closed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Application.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/LocalNotifications.h"
#include "support/HeadlessWorld.h"
#include "support/NotificationBus.h"
#include "support/ScopedEnv.h"

namespace {

using engine::services::DesktopNotifier;
using engine::services::LocalNotifications;
using engine::services::NotificationRequest;
using tavrin::test::LogCapture;
using tavrin::test::NotificationBus;
using tavrin::test::ScopedEnv;
using tavrin::test::TempDir;
using Clock = std::chrono::steady_clock;

// Notifications as the game makes them: the desktop's service is tried.
class DesktopNotifications : public ::testing::Test {
protected:
    std::unique_ptr<LocalNotifications> Open()
    {
        LocalNotifications::Options options;
        options.desktop = true;
        // The clock stands still, so a note falls due through its own delay and not through time
        // passing while the test runs.
        options.nowMs = [] { return 1'773'100'000'000; };
        return std::make_unique<LocalNotifications>(dir.path() / "notifications.db", options);
    }
    // The delay stays at its default. With the frozen clock such a note has to count as due on the
    // first Poll, which the test without a bus relies on.
    static NotificationRequest Due(int id, const char* message)
    {
        NotificationRequest request;
        request.id = id;
        request.title = "Tavrin";
        request.message = message;
        return request;
    }
    // Polls as frames would until the condition holds, for at most five seconds.
    static bool PollUntil(LocalNotifications& store, const std::function<bool()>& condition)
    {
        // The condition is checked right after a Poll, so what that poll delivered ends the wait
        // at once. The short sleep gives the other side of the bus time to work.
        for (const auto until = Clock::now() + std::chrono::seconds(5); Clock::now() < until;) {
            store.Poll();
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    TempDir dir;
    TempDir runtimeDir;  // an XDG_RUNTIME_DIR without a bus in it
    // Members are built in the order they are declared, so runtimeDir has to stand above this line
    // for its path to exist here.
    ScopedEnv noUserBus{"XDG_RUNTIME_DIR", runtimeDir.path().c_str()};
    LogCapture log;
};

TEST_F(DesktopNotifications, WithoutASessionBusTheNoteIsLoggedAtOnceAndNothingElseIsTried)
{
    // With no address in the environment, the usual fallback is the socket called "bus" in
    // XDG_RUNTIME_DIR. The fixture points that at an empty directory, so both ways to a bus are
    // closed.
    ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", nullptr);
    EXPECT_FALSE(DesktopNotifier::SessionBusReachable());
    testing::internal::CaptureStderr();
    auto store = Open();
    store->Send(Due(0, "now"));
    store->Poll();
    EXPECT_TRUE(log.Contains("Notification: Tavrin: now")) << "in the same frame";
    // The store goes before the captured text is read, so that output from its shutdown counts
    // too.
    store.reset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DesktopNotifications, ABusWithoutTheServiceOrAStaleAddressHandsTheNoteBackToTheLogQuietly)
{
    for (const bool stale : {false, true}) {
        SCOPED_TRACE(stale ? "an address left over from a session that ended" : "no service on the bus");
        std::optional<NotificationBus> bus;
        std::optional<ScopedEnv> staleAddress;
        if (stale) {
            // The address is well formed but no such socket exists, so the attempt to connect is
            // what fails.
            const std::string gone = "unix:path=" + (runtimeDir.path() / "gone").string();
            staleAddress.emplace("DBUS_SESSION_BUS_ADDRESS", gone.c_str());
        } else {
            bus.emplace(NotificationBus::Service::None);
            ASSERT_TRUE(bus->ok()) << bus->error();
        }
        // Reachable means no more than that there is an address to try: the stale one passes as
        // well, and its failure shows later, while the note is being sent.
        EXPECT_TRUE(DesktopNotifier::SessionBusReachable());
        testing::internal::CaptureStderr();
        auto store = Open();
        store->Send(Due(0, "now"));
        // Unlike the case without any bus, the failure has to come back first, so the number of
        // polls until the log line is left open.
        EXPECT_TRUE(PollUntil(*store, [&] { return log.Contains("Notification: Tavrin: now"); }));
        store.reset();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        // The log outlives the pass. If it kept the first pass's line, the second pass would
        // succeed without doing anything.
        log.Clear();
    }
}

TEST_F(DesktopNotifications, TheServiceShowsEachDueNoteOnceAndClosesThemWhenCleared)
{
    NotificationBus bus(NotificationBus::Service::Answers);
    ASSERT_TRUE(bus.ok()) << bus.error();
    auto store = Open();
    store->Send(Due(0, "first"));
    store->Send(Due(1, "second"));
    ASSERT_TRUE(PollUntil(*store, [&] { return bus.notified().size() == 2; }));
    const auto notified = bus.notified();
    EXPECT_EQ(notified[0].app, engine::Application::productName());
    EXPECT_EQ(notified[0].title, "Tavrin");
    EXPECT_EQ(notified[0].body, "first");
    EXPECT_EQ(notified[1].body, "second");
    store->ClearShown();
    EXPECT_TRUE(PollUntil(*store, [&] { return bus.closed() == 2; }));
    EXPECT_FALSE(log.Contains("Notification:")) << "shown on the desktop, not in the log";
    // Counted again after the polls that waited for the closes, so a note sent twice would be seen
    // here.
    EXPECT_EQ(bus.notified().size(), 2u) << "shown once";
}

TEST_F(DesktopNotifications, AServiceThatNeverAnswersHoldsUpNoFrameNorTheEnd)
{
    NotificationBus bus(NotificationBus::Service::Unresponsive);
    ASSERT_TRUE(bus.ok()) << bus.error();
    auto store = Open();
    store->Send(Due(0, "first"));
    store->Send(Due(1, "second"));
    ASSERT_TRUE(PollUntil(*store, [&] { return !bus.notified().empty(); })) << "the call reached it";
    // The service holds the call (for the bus's 25 s limit); the frames go on meanwhile.
    const auto started = Clock::now();
    for (int frame = 0; frame < 1000; ++frame) store->Poll();
    store->Send(Due(2, "third"));
    store->Poll();
    store.reset();
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(bus.notified().size(), 1u) << "the others wait behind the held call";
}

}  // namespace
