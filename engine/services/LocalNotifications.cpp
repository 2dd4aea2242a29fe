/*
 * Keeps scheduled notifications as rows of an SQLite table, each with a due time and a shown flag.
 * Send and Cancel change rows, then refresh the cached soonest due time. Poll compares the clock
 * with that cache, reads the rows that are due, shows each and flags it. It also logs the notes
 * that the desktop notifier hands back.
 */
#include "engine/services/LocalNotifications.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace engine::services {

namespace {

constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS notifications (id INTEGER PRIMARY KEY, due_ms INTEGER NOT NULL, "
    "title TEXT NOT NULL, message TEXT NOT NULL, channel TEXT NOT NULL, sound INTEGER NOT NULL, "
    "vibrate INTEGER NOT NULL, lights INTEGER NOT NULL, shown INTEGER NOT NULL DEFAULT 0)";

// `where` is pasted after the shown test, so it must begin with " AND" and hold one placeholder
// for `bound`; when it is empty, `bound` is unused. The rows are copied out and the select is
// finished on return, so callers may update the table while walking them.
std::vector<LocalNotifications::Row> ReadPending(detail::SqliteDb& db, std::string_view where,
                                                 std::int64_t bound)
{
    std::vector<LocalNotifications::Row> rows;
    std::string sql = "SELECT id, due_ms, title, message, channel FROM notifications WHERE shown = 0";
    sql += where;
    sql += " ORDER BY due_ms, id";
    detail::SqliteDb::Statement select(db, sql);
    if (!where.empty()) select.Bind(1, bound);
    while (select.Next())
        rows.push_back(
            {static_cast<int>(select.Int(0)), select.Int(1), select.Text(2), select.Text(3), select.Text(4)});
    return rows;
}

}  // namespace

std::string LocalIsoTime(std::int64_t unixMs)
{
    // Fractions of a second are dropped: 1999 ms becomes second 1.
    const std::time_t seconds = static_cast<std::time_t>(unixMs / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

LocalNotifications::LocalNotifications(const std::filesystem::path& file, Options options)
    : db_(file, kSchema), options_(std::move(options))
{
    // Without a session bus there is nothing to try: the notes go to the log from the first.
    if (options_.desktop && DesktopNotifier::SessionBusReachable())
        desktop_ = std::make_unique<DesktopNotifier>(Application::productName());
    unshown_.reserve(8);
    // Rows left by an earlier run count too; those already overdue are shown by the first Poll.
    RefreshNextDue();
}

void LocalNotifications::RefreshNextDue()
{
    detail::SqliteDb::Statement soonest(db_, "SELECT min(due_ms) FROM notifications WHERE shown = 0");
    // min() over no rows still returns one row, holding NULL, hence the null test. kNever then
    // keeps Poll from reading the table; a failed query ends the same way.
    nextDueMs_ = soonest.Next() && !soonest.IsNull(0) ? soonest.Int(0) : kNever;
}

LocalNotifications::~LocalNotifications() = default;

std::int64_t LocalNotifications::NowMs() const
{
    if (options_.nowMs) return options_.nowMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void LocalNotifications::Send(const NotificationRequest& request)
{
    // A negative delay counts as zero. With the clock at 10000, a delay of 500 is due at 10500 and
    // one of -5 at 10000, which a following Poll picks up; nothing is shown inside Send itself.
    const std::int64_t due = NowMs() + (request.delayMs > 0 ? request.delayMs : 0);
    // Replacing goes by id alone, so a row that was already shown is overwritten as well and
    // becomes pending again.
    detail::SqliteDb::Statement upsert(
        db_,
        "INSERT OR REPLACE INTO notifications (id, due_ms, title, message, channel, sound, vibrate, lights, "
        "shown) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)");
    upsert.Bind(1, std::int64_t{request.id})
        .Bind(2, due)
        .Bind(3, request.title)
        .Bind(4, request.message)
        .Bind(5, request.channel)
        .Bind(6, std::int64_t{request.sound})
        .Bind(7, std::int64_t{request.vibrate})
        .Bind(8, std::int64_t{request.lights})
        .Run();
    RefreshNextDue();
}

void LocalNotifications::Cancel(int id)
{
    // A row already shown is left alone here; ClearShown removes it.
    detail::SqliteDb::Statement remove(db_, "DELETE FROM notifications WHERE id = ? AND shown = 0");
    remove.Bind(1, std::int64_t{id}).Run();
    RefreshNextDue();
}

void LocalNotifications::ClearShown()
{
    db_.Exec("DELETE FROM notifications WHERE shown = 1");
    if (desktop_) desktop_->CloseAll();
}

std::vector<LocalNotifications::Row> LocalNotifications::Pending()
{
    return ReadPending(db_, "", 0);
}

void LocalNotifications::Poll()
{
    if (desktop_) {
        desktop_->TakeUnshown(unshown_);
        for (const DesktopNotifier::Note& note : unshown_)
            Log::Info("Notification: " + note.title + ": " + note.message);
        unshown_.clear();
    }
    // Nothing is read until the soonest pending notification is due, so a frame costs one compare.
    const std::int64_t now = NowMs();
    if (now < nextDueMs_) return;
    for (const Row& row : ReadPending(db_, " AND due_ms <= ?", now)) {
        // Shown first, marked second: if the run ends between the two, a schedule kept on disk
        // shows the note again next time rather than losing it.
        Show(row);
        detail::SqliteDb::Statement mark(db_, "UPDATE notifications SET shown = 1 WHERE id = ?");
        mark.Bind(1, std::int64_t{row.id}).Run();
    }
    // Without this the cached time would stay in the past, and later frames would query the table
    // each time.
    RefreshNextDue();
}

void LocalNotifications::Show(const Row& row)
{
    if (desktop_) {
        desktop_->Show({row.title, row.message});
        return;
    }
    Log::Info("Notification: " + row.title + ": " + row.message);
}

bool LocalNotifications::PrintJsonLines(const std::filesystem::path& file, std::ostream& out,
                                        std::string* error)
{
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return true;
    detail::SqliteDb db(file, "", true);
    // SQLite may open a file without looking at its content. Preparing this query is the real
    // test: it fails when the file is no database or has no such table. It is never stepped.
    detail::SqliteDb::Statement probe(db, "SELECT count(*) FROM notifications");
    if (!db.isOpen() || !probe.ok()) {
        if (error) *error = file.string() + ": not a notification file";
        return false;
    }
    for (const Row& row : ReadPending(db, "", 0)) {
        nlohmann::ordered_json line;
        line["id"] = row.id;
        line["due"] = LocalIsoTime(row.dueMs);
        line["title"] = row.title;
        line["message"] = row.message;
        line["channel"] = row.channel;
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return true;
}

}  // namespace engine::services
