/*
 * Logs each paid impression with its own revenue, then adds it to a running total per ad format
 * that is logged and cleared once it is large enough or a day has passed. Total and time are read
 * from the preference store and written back through it, so nothing is held in memory between
 * calls. SendEvent runs both steps; a caller that runs them itself must do so once per impression,
 * or revenue is counted twice.
 */
#include "game/Scripts/Services/AnalyticsRevenueAds.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/Services.h"
#include "game/DorskExtension/Common/DateTime.h"

namespace {

using engine::PlayerPrefs;
using engine::services::AnalyticsParameter;

std::string RevenueKey(AdFormat type)
{
    return "revenueAd" + std::string(ToString(type));
}

std::string TimeKey(AdFormat type)
{
    return "time_login_check_rev" + std::string(ToString(type));
}

// "YYYY-MM-DDTHH:MM:SS" with an optional fraction, as DateTime::ToIsoString writes local times.
std::optional<DateTime> ReadLocalIso(const std::string& text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
    // %n stores the number of characters read and does not count among the 6 conversions.
    // "2024-1-05T08:00:00" converts all six fields but ends at 18, so it is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second,
                    &used) != 6 ||
        used != 19)
        return std::nullopt;
    // The fraction must be a dot and at least one digit. It is checked and then dropped, so the
    // result has whole seconds.
    if (used < static_cast<int>(text.size())) {
        if (text[used] != '.' || text.size() == static_cast<size_t>(used) + 1) return std::nullopt;
        for (size_t i = used + 1; i < text.size(); ++i)
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
    }
    // February allows 29 here; the leap test below then refuses it in other years, so 29 February
    // passes for 2000 but not for 1900.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] || hour > 23 || minute > 59 ||
        second > 59)
        return std::nullopt;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month == 2 && day == 29 && !leap) return std::nullopt;
    return DateTime(year, month, day, hour, minute, second, DateTimeKind::Local);
}

// The value is passed apart from the impression because the threshold event sends the total
// instead of the single revenue.
std::vector<AnalyticsParameter> Parameters(const ImpressionData& data, double value)
{
    return {
        {"ad_platform", std::string("applovin")}, {"ad_source", data.NetworkName},
        {"ad_unit_name", data.AdUnitIdentifier},  {"currency", std::string("USD")},
        {"value", value},                         {"placement", data.Placement},
        {"country_code", data.CountryCode},       {"ad_format", data.AdFormat},
    };
}

engine::services::Analytics& AnalyticsService()
{
    return engine::services::Services::Of(engine::World::Get()).analytics();
}

}  // namespace

void AnalyticsRevenueAds::SendEvent(const ImpressionData& data, AdFormat type)
{
    SendEventRealtime(data, type);
    SendEventThreshold(data, type);
}

void AnalyticsRevenueAds::SendEventRealtime(const ImpressionData& data, AdFormat)
{
    AnalyticsService().LogEvent("ad_impression_rocket", Parameters(data, data.Revenue));
}

void AnalyticsRevenueAds::SendEventThreshold(const ImpressionData& data, AdFormat type)
{
    // With 2.9 stored, an impression of 0.2 makes 3.1, which is logged and reset to 0. With 1.0
    // stored it makes 1.2, which is only stored unless a day has passed.
    const double total = data.Revenue + GetRevenueCache(type);
    const bool dayPassed = CheckConditionDay(GetTimeLogin(type), 1);
    if (total >= kRevenueThreshold || dayPassed) {
        // Only the value covers the whole total; the other fields describe the impression that set
        // the event off.
        AnalyticsService().LogEvent("ad_impression_threshold", Parameters(data, total));
        SetRevenueCache(type, 0.0);
        SetTimeLogin(type, DateTime::Now().ToIsoString());
    } else {
        SetRevenueCache(type, total);
    }
}

double AnalyticsRevenueAds::GetRevenueCache(AdFormat type)
{
    return static_cast<double>(PlayerPrefs::GetFloat(RevenueKey(type), 0.f));
}

void AnalyticsRevenueAds::SetRevenueCache(AdFormat type, double value)
{
    // The store holds a float, so the total is narrowed on each write.
    PlayerPrefs::SetFloat(RevenueKey(type), static_cast<float>(value));
}

std::string AnalyticsRevenueAds::GetTimeLogin(AdFormat type)
{
    const std::string key = TimeKey(type);
    // A value of another type reads as text that is no date, which counts as a day passed.
    return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key, "?") : DateTime::Now().ToIsoString();
}

void AnalyticsRevenueAds::SetTimeLogin(AdFormat type, const std::string& text)
{
    PlayerPrefs::SetString(TimeKey(type), text);
}

bool AnalyticsRevenueAds::CheckConditionDay(const std::string& stringTimeCheck, int maxDays)
{
    if (stringTimeCheck.empty()) return false;
    const std::optional<DateTime> stored = ReadLocalIso(stringTimeCheck);
    if (!stored) return true;
    // Counting from midnight makes this a calendar test: stored at 23:50 and checked at 00:10 the
    // next day, 24 h 10 min count, which is just over 1 day.
    const double days = std::chrono::duration<double>(DateTime::Now() - stored->Date()).count() / 86400.0;
    return days >= maxDays;
}

void AnalyticsRevenueAds::GetAnalyticsInstanceId(std::function<void(const std::string&)> done)
{
    AnalyticsService().RequestInstanceId(std::move(done));
}
