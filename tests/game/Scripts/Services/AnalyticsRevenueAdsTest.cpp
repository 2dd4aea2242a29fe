#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/AnalyticsStore.h"
#include "game/Scripts/Services/AnalyticsRevenueAds.h"
#include "support/HeadlessWorld.h"
#include "tests/game/Scripts/Services/LocalClock.h"

namespace {

using engine::PlayerPrefs;
using tavrin::test::HeadlessWorld;
using tavrin::test::LocalClock;

class RevenueAnalytics : public ::testing::Test {
protected:
    // The recorded events of one name, oldest first, as their "value" parameters.
    std::vector<double> Values(const std::string& name)
    {
        std::ostringstream rows;
        engine::services::AnalyticsStore::PrintJsonLines(headless.dataDir() / "analytics.db", rows, nullptr);
        std::vector<double> values;
        std::istringstream lines(rows.str());
        for (std::string line; std::getline(lines, line);) {
            const auto row = nlohmann::json::parse(line);
            if (row["name"] == name) values.push_back(row["params"]["value"].get<double>());
        }
        return values;
    }
    static ImpressionData Impression(double revenue, const char* format = "interstitial")
    {
        return {.CountryCode = "GB",
                .NetworkName = "LocalNetwork",
                .AdUnitIdentifier = "unit-0000abcd",
                .Placement = "win",
                .Revenue = revenue,
                .AdFormat = format};
    }

    HeadlessWorld headless;
    LocalClock clock{DateTime(2026, 3, 10, 14, 0, 0, DateTimeKind::Local)};
};

TEST_F(RevenueAnalytics, FirstImpressionIsCachedWithoutAThresholdEvent)
{
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_rocket"), std::vector<double>{0.01});
    EXPECT_TRUE(Values("ad_impression_threshold").empty());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("revenueAdinterstitial"), 0.01f);
    EXPECT_FALSE(PlayerPrefs::HasKey("time_login_check_revinterstitial"));
}

TEST_F(RevenueAnalytics, ReachingTheThresholdSendsTheTotalAndStartsAgain)
{
    PlayerPrefs::SetFloat("revenueAdinterstitial", 2.995f);
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::interstitial);
    const auto sent = Values("ad_impression_threshold");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0], 3.005, 1e-6);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("revenueAdinterstitial", -1.f), 0.f);
    EXPECT_EQ(PlayerPrefs::GetString("time_login_check_revinterstitial"), "2026-03-10T14:00:00");
}

TEST_F(RevenueAnalytics, ALaterCalendarDaySendsWhateverWasCollected)
{
    clock.Set(DateTime(2026, 3, 10, 23, 59, 0, DateTimeKind::Local));
    PlayerPrefs::SetFloat("revenueAdbanner", 2.999f);
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "banner"), AdFormat::banner);  // threshold at 23:59
    AnalyticsRevenueAds::SendEvent(Impression(0.5, "banner"), AdFormat::banner);
    ASSERT_EQ(Values("ad_impression_threshold").size(), 1u) << "the same day: cached";
    clock.Set(DateTime(2026, 3, 11, 0, 0, 5, DateTimeKind::Local));
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "banner"), AdFormat::banner);
    const auto sent = Values("ad_impression_threshold");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NEAR(sent[1], 0.51, 1e-6) << "the cache plus this impression";
}

TEST_F(RevenueAnalytics, FormatsAggregateApart)
{
    PlayerPrefs::SetFloat("revenueAdinterstitial", 2.9f);
    AnalyticsRevenueAds::SendEvent(Impression(0.2, "video_reward"), AdFormat::video_rewarded);
    EXPECT_TRUE(Values("ad_impression_threshold").empty());
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("revenueAdinterstitial"), 2.9f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("revenueAdvideo_rewarded"), 0.2f);
}

TEST(RevenueDayRule, CheckConditionDay)
{
    LocalClock clock(DateTime(2026, 3, 11, 0, 0, 5, DateTimeKind::Local));
    struct Case {
        const char* stored;
        int maxDays;
        bool passed;
    };
    const Case cases[] = {
        {"", 1, false},                      // nothing stored
        {"2026-03-11T00:00:00", 1, false},   // today
        {"2026-03-10T23:59:59", 1, true},    // yesterday, however late
        {"2026-03-10T00:00:00.5", 1, true},  // with a fraction
        {"2026-03-10T12:00:00", 2, false},   // two days asked
        {"2026-03-09T12:00:00", 2, true},
        {"2026-03-12T08:00:00", 1, false},  // a date in the future
        {"10/03/2026 23:59:59", 1, true},   // another culture's form: unreadable
        {"2026-02-30T10:00:00", 1, true},   // no such day
        {"2026-03-10T14:00:00Z", 1, true},  // trailing text
        {"?", 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsRevenueAds::CheckConditionDay(c.stored, c.maxDays), c.passed)
            << '"' << c.stored << '"';
}

TEST_F(RevenueAnalytics, AnUnreadableStoredTimeSendsTheNextImpression)
{
    PlayerPrefs::SetString("time_login_check_revinterstitial", "yesterday-ish");
    AnalyticsRevenueAds::SendEvent(Impression(0.01), AdFormat::interstitial);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("time_login_check_revinterstitial"), "2026-03-10T14:00:00");
    // A value of another type under the key is unreadable too.
    PlayerPrefs::SetInt("time_login_check_revbanner", 5);
    AnalyticsRevenueAds::SendEvent(Impression(0.01, "banner"), AdFormat::banner);
    EXPECT_EQ(Values("ad_impression_threshold").size(), 2u);
}

}  // namespace
