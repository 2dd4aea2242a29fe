#pragma once

#include <functional>
#include <string>

#include "game/Scripts/Services/AdFormat.h"
#include "game/Scripts/Services/ImpressionData.h"

// Turns paid impressions into analytics events: "ad_impression_rocket" for each impression, and
// "ad_impression_threshold" per format once the revenue collected since the last one reaches 3.0 USD
// or on the first impression of a later calendar day. The running total and the time of the last
// aggregated event live in the preference store ("revenueAd" + format, "time_login_check_rev" +
// format), so they survive restarts. Times are stored as local ISO 8601 text.
class AnalyticsRevenueAds {
public:
    static constexpr double kRevenueThreshold = 3.0;

    static void SendEvent(const ImpressionData& data, AdFormat type);
    static void SendEventRealtime(const ImpressionData& data, AdFormat type);
    static void SendEventThreshold(const ImpressionData& data, AdFormat type);

    static double GetRevenueCache(AdFormat type);
    static void SetRevenueCache(AdFormat type, double value);
    // The stored time text, or now when none is stored.
    static std::string GetTimeLogin(AdFormat type);
    static void SetTimeLogin(AdFormat type, const std::string& text);
    // Whether at least maxDays have passed since the start of the stored day. Empty text: false;
    // text that is not a date and time: true.
    static bool CheckConditionDay(const std::string& stringTimeCheck, int maxDays);

    // The analytics service's instance id, on the main thread.
    static void GetAnalyticsInstanceId(std::function<void(const std::string&)> done);
};
