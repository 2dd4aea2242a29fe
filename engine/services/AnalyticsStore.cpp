/*
 * Keeps analytics events and the installation's id in a SQLite database and prints the events as
 * JSON lines. Append stamps an event with UtcTimestamp and inserts it; DeviceId creates the id
 * when none is stored and reads it back afterwards. Both use one connection and hold mutex_
 * meanwhile, so threads take turns. PrintJsonLines is static and opens a connection of its own.
 */
#include "engine/services/AnalyticsStore.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>

namespace engine::services {

namespace {

// AUTOINCREMENT does not reuse a seq, even after rows are deleted, so seq order is insertion
// order.
constexpr std::string_view kSchema =
    "CREATE TABLE IF NOT EXISTS events (seq INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
    "service TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS device (id TEXT NOT NULL);";

std::string NewDeviceId()
{
    // 128 random bits in the usual 8-4-4-4-12 form; the system's entropy, not the game's seeded
    // source, so seeding a run does not make two installations share an id.
    std::random_device entropy;
    std::uniform_int_distribution<int> nibble(0, 15);
    std::string id;
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) id += '-';
        id += "0123456789abcdef"[nibble(entropy)];
    }
    return id;
}

}  // namespace

std::string UtcTimestamp()
{
    using namespace std::chrono;
    // One clock reading feeds both the seconds and the milliseconds, so they belong to the same
    // instant.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

AnalyticsStore::AnalyticsStore(const std::filesystem::path& file) : db_(file, kSchema) {}

void AnalyticsStore::Append(std::string_view service, std::string_view name, std::string_view parametersJson)
{
    std::lock_guard lock(mutex_);
    detail::SqliteDb::Statement insert(
        db_, "INSERT INTO events (time, service, name, params) VALUES (?, ?, ?, ?)");
    // Stamped under the lock, so times follow seq unless the system clock is set back.
    insert.Bind(1, UtcTimestamp()).Bind(2, service).Bind(3, name).Bind(4, parametersJson).Run();
}

std::string AnalyticsStore::DeviceId()
{
    // Held across the lookup and the insert: two threads asking at once could otherwise each store
    // an id.
    std::lock_guard lock(mutex_);
    detail::SqliteDb::Statement select(db_, "SELECT id FROM device LIMIT 1");
    if (select.Next()) return select.Text(0);
    std::string id = NewDeviceId();
    detail::SqliteDb::Statement insert(db_, "INSERT INTO device (id) VALUES (?)");
    insert.Bind(1, id).Run();
    return id;
}

bool AnalyticsStore::PrintJsonLines(const std::filesystem::path& file, std::ostream& out, std::string* error)
{
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return true;
    detail::SqliteDb db(file, "", true);
    if (!db.isOpen()) {
        if (error) *error = file.string() + ": cannot be opened";
        return false;
    }
    detail::SqliteDb::Statement select(db,
                                       "SELECT seq, time, service, name, params FROM events ORDER BY seq");
    if (!select.ok()) {
        if (error) *error = file.string() + ": not an analytics file";
        return false;
    }
    while (select.Next()) {
        // Keeps keys in the order they are added; plain json would sort them and put name first.
        nlohmann::ordered_json line;
        line["seq"] = select.Int(0);
        line["time"] = select.Text(1);
        line["service"] = select.Text(2);
        line["name"] = select.Text(3);
        line["params"] = nlohmann::ordered_json::parse(select.Text(4), nullptr, false);
        // Newlines inside strings are escaped, so an event stays on one line. Bytes that are not
        // valid UTF-8 are replaced, where the default handler would throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    return true;
}

}  // namespace engine::services
