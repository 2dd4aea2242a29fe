/*
 * Schedules one notification per key and keeps a list of them in the preferences, so that it
 * survives a restart. Registering first removes what the key had, then picks an id, sends the
 * request and stores both the list and the key's id. The entries are static, so Init has to fill
 * them before registrations begin, or ids already in use would look free. Cancelling one key goes
 * by its stored id, cancelling all goes by the list.
 */
#include "game/Scripts/Services/Alarm.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Services.h"
#include "game/DorskExtension/Common/JsonDateTime.h"

namespace {

using DorskExtension::Common::JsonDateTime;
using engine::PlayerPrefs;

engine::services::Notifications& Platform()
{
    return engine::services::Services::Of(engine::World::Get()).notifications();
}

std::string Text(const nlohmann::json& object, const char* name)
{
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     const DateTime& alarmTime, bool isSoundEnabled)
{
    const double hours = std::chrono::duration<double>(alarmTime - DateTime::Now()).count() / 3600.0;
    // A time that has passed is dropped before Unregister is reached, so what the key already had
    // stays scheduled.
    if (hours > 0.0) Register(key, title, message, hours, isSoundEnabled);
}

void Alarm::Register(const std::string& key, const std::string& title, const std::string& message,
                     double intervalHours, bool isSoundEnabled)
{
    // Removing the old entry first frees its id for the search below and keeps the key from having
    // two entries.
    Unregister(key);
    const DateTime now = DateTime::Now();
    const DateTime date = now.AddSeconds(intervalHours * 3600.0);
    // Sorted by id, the first position whose id differs from it is the lowest gap: ids 0, 1, 3
    // give 2, while 0, 1, 2 give 3.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.index < b.index; });
    int id = 0;
    while (static_cast<size_t>(id) < entries_.size() && entries_[static_cast<size_t>(id)].index == id) ++id;
    entries_.push_back(Entry{.index = id, .title = title, .msg = message, .date = date, .key = key});

    const double seconds = std::chrono::duration<double>(date - now).count();
    engine::services::NotificationRequest request;
    request.id = id;
    // Fractions of a second are cut off before the change to milliseconds: 1.5 hours is 5400
    // seconds, sent as 5400000. A non-finite delay becomes 0, because casting it to an integer is
    // undefined.
    request.delayMs = std::isfinite(seconds) ? static_cast<std::int64_t>(std::trunc(seconds)) * 1000 : 0;
    request.title = title;
    request.message = message;
    request.accentColor = {1.f, 1.f, 1.f, 1.f};
    request.sound = request.vibrate = request.lights = isSoundEnabled;
    request.channel = "default";
    Platform().Send(request);
    Store();
    // Every set is committed when it returns, so no explicit save follows: at 62 registrations per
    // start, folding the journal each time doubled the plan's cost.
    PlayerPrefs::SetInt(PREFIX + key, id);
}

void Alarm::Unregister(const std::string& key)
{
    const std::string storedKey = PREFIX + key;
    if (!PlayerPrefs::HasKey(storedKey)) return;
    const int id = PlayerPrefs::GetInt(storedKey);
    Platform().Cancel(id);
    std::erase_if(entries_, [id](const Entry& entry) { return entry.index == id; });
    Store();
    PlayerPrefs::DeleteKey(storedKey);
}

void Alarm::AllUnregister()
{
    // Every id and key goes, so a later registration can never take over another key's id.
    engine::services::Notifications& platform = Platform();
    for (const Entry& entry : entries_) {
        platform.Cancel(entry.index);
        if (!entry.key.empty()) PlayerPrefs::DeleteKey(PREFIX + entry.key);
    }
    platform.ClearShown();
    entries_.clear();
    Store();
}

void Alarm::Init()
{
    entries_.clear();
    if (!PlayerPrefs::HasKey(LIST_KEY)) return;
    // With exceptions turned off, text that does not parse gives a discarded value, which is not
    // an array and so counts as unreadable below.
    const auto json = nlohmann::json::parse(PlayerPrefs::GetString(LIST_KEY), nullptr, false);
    bool readable = json.is_array();
    if (readable) {
        for (const auto& item : json) {
            if (!item.is_object() || !item.contains("index") || !item["index"].is_number_integer() ||
                !item.contains("date") || !item["date"].is_number_integer()) {
                readable = false;
                break;
            }
            Entry entry;
            entry.index = item["index"].get<int>();
            entry.title = Text(item, "title");
            entry.msg = Text(item, "msg");
            // A number that does not unpack to a date leaves a default date and keeps the entry,
            // whereas a missing or non-integer date drops the whole list.
            entry.date = JsonDateTime::Unpack(item["date"].get<std::int64_t>()).value_or(DateTime());
            entry.key = Text(item, "key");
            entries_.push_back(std::move(entry));
        }
    }
    if (!readable) {
        engine::Log::Warning(
            "Alarm: the stored list under \"Alarm\" is not a list of entries; it is dropped");
        entries_.clear();
    }
}

int Alarm::AlarmCount()
{
    return static_cast<int>(entries_.size());
}

Alarm::StoreOnce::~StoreOnce()
{
    // Only the last holder to end writes, and only if Store was called meanwhile; held_ is 0 by
    // then, so the call below is not deferred again.
    if (--held_ > 0 || !storeWanted_) return;
    storeWanted_ = false;
    Store();
}

void Alarm::Store()
{
    if (held_ > 0) {
        storeWanted_ = true;
        return;
    }
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& entry : entries_)
        list.push_back({{"index", entry.index},
                        {"title", entry.title},
                        {"msg", entry.msg},
                        {"date", JsonDateTime::Pack(entry.date)},
                        {"key", entry.key}});
    // Invalid UTF-8 in a title, message or key is written as replacement characters; the library's
    // default handler would throw here.
    PlayerPrefs::SetString(LIST_KEY, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}
