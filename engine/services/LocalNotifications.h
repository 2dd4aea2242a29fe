#pragma once

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/DesktopNotifier.h"
#include "engine/services/Notifications.h"
#include "engine/services/detail/SqliteDb.h"

namespace engine::services {

// Local notifications kept in "notifications.db" in the data folder (memory with an empty path), so
// the schedule outlives the run. Due ones are shown through the desktop's notification service when
// one answers (libnotify), else logged as "Notification: <title>: <message>"; either way they are
// marked shown. The desktop service is called from a thread of its own (DesktopNotifier), so a
// missing or hung one never holds up a frame. Sending an id that is pending replaces it.
class LocalNotifications final : public Notifications {
public:
    static constexpr const char* kFileName = "notifications.db";
    struct Options {
        bool desktop = true;                  // try the desktop's notification service
        std::function<std::int64_t()> nowMs;  // Unix milliseconds; the system clock by default
    };

    LocalNotifications(const std::filesystem::path& file, Options options);
    ~LocalNotifications() override;

    void Send(const NotificationRequest& request) override;
    void Cancel(int id) override;
    void ClearShown() override;
    void Poll() override;

    // Pending notifications (not yet shown), soonest first.
    struct Row {
        int id = 0;
        std::int64_t dueMs = 0;
        std::string title;
        std::string message;
        std::string channel;
    };
    std::vector<Row> Pending();

    // Prints the pending notifications of a file, one JSON object per line, soonest first:
    //   {"id":3,"due":"2026-12-25T20:00:00","title":"...","message":"...","channel":"default"}
    // ("due" is local time). A missing file prints nothing; false (message in *error) when unreadable.
    static bool PrintJsonLines(const std::filesystem::path& file, std::ostream& out, std::string* error);

private:
    static constexpr std::int64_t kNever = INT64_MAX;
    std::int64_t NowMs() const;
    void RefreshNextDue();
    void Show(const Row& row);

    detail::SqliteDb db_;
    Options options_;
    std::int64_t nextDueMs_ = kNever;
    std::unique_ptr<DesktopNotifier> desktop_;
    std::vector<DesktopNotifier::Note> unshown_;
};

// Unix milliseconds as local "YYYY-MM-DDTHH:MM:SS".
std::string LocalIsoTime(std::int64_t unixMs);

}  // namespace engine::services
