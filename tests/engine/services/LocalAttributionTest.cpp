/*
 * Checks the local analytics and attribution services, which write to one shared AnalyticsStore
 * file. The store gives the events a common sequence number and keeps the device id that both
 * services hand out. Answers to the game wait for a Poll: attribution has no id before it, and the
 * instance id is delivered by it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalAttribution.h"
#include "support/HeadlessWorld.h"

namespace {

using engine::services::AnalyticsParameter;
using engine::services::AnalyticsStore;
using engine::services::LocalAnalytics;
using engine::services::LocalAttribution;
using tavrin::test::LogCapture;
using tavrin::test::TempDir;

// Each call builds a store and a service of its own, so two calls on one path act like two runs of
// the game.
std::string DeviceIdOf(const std::filesystem::path& file)
{
    LocalAttribution attribution(std::make_shared<AnalyticsStore>(file));
    EXPECT_FALSE(attribution.IsInitialized()) << "ready from the first frame, not before";
    EXPECT_EQ(attribution.deviceId(), "");
    attribution.Poll();
    EXPECT_TRUE(attribution.IsInitialized());
    return attribution.deviceId();
}

TEST(LocalAttribution, TheDeviceIdIsMadeOnceAndKept)
{
    TempDir one, two;
    const std::string first = DeviceIdOf(one.path() / "analytics.db");
    // 36 characters is the length of a UUID in its usual text form: 32 hex digits and 4 hyphens.
    EXPECT_EQ(first.size(), 36u);
    EXPECT_EQ(DeviceIdOf(one.path() / "analytics.db"), first) << "the next run reads the stored id";
    EXPECT_NE(DeviceIdOf(two.path() / "analytics.db"), first) << "another installation gets its own";
}

TEST(LocalAnalytics, EventsAreStoredInOrderWithTheirParametersAndLogged)
{
    TempDir dir;
    LogCapture log;
    const auto file = dir.path() / "analytics.db";
    auto store = std::make_shared<AnalyticsStore>(file);
    LocalAnalytics analytics(store);
    LocalAttribution attribution(store);
    // "z_first" stands ahead of "value", so output sorted by name would fail the test. JSON has no
    // NaN, so "broken" has to come out as null.
    const AnalyticsParameter parameters[] = {
        {"z_first", std::string("a \"quoted\" text")}, {"value", 0.25}, {"broken", std::nan("")}};
    analytics.LogEvent("kelvorn_level_0_start");
    analytics.LogEvent("ad_impression_rocket", parameters);
    // Sent through the other service but into the same store, so it takes number 3 after the two
    // analytics events.
    attribution.SendEvent("event_video_reward_clicked", {{"clicked_video", "clicked_video"}});
    EXPECT_TRUE(log.Contains(
        R"(Analytics: ad_impression_rocket {"z_first":"a \"quoted\" text","value":0.25,"broken":null})"));

    std::ostringstream rows;
    ASSERT_TRUE(AnalyticsStore::PrintJsonLines(file, rows, nullptr));
    // The loop below cuts 34 characters for each row: 8 for the key with its opening quote, 24 for
    // the timestamp, and 2 for the closing quote and comma.
    std::string text = rows.str();
    // Times vary; everything else is fixed.
    for (size_t at; (at = text.find("\"time\":\"")) != std::string::npos;) text.erase(at, 8 + 24 + 2);
    EXPECT_EQ(
        text,
        "{\"seq\":1,\"service\":\"analytics\",\"name\":\"kelvorn_level_0_start\",\"params\":{}}\n"
        "{\"seq\":2,\"service\":\"analytics\",\"name\":\"ad_impression_rocket\",\"params\":{\"z_first\":"
        "\"a \\\"quoted\\\" text\",\"value\":0.25,\"broken\":null}}\n"
        "{\"seq\":3,\"service\":\"attribution\",\"name\":\"event_video_reward_clicked\",\"params\":{"
        "\"clicked_video\":\"clicked_video\"}}\n");

    std::string id;
    // The callback writes to id by reference, so id has to live until the Poll that delivers the
    // value.
    analytics.RequestInstanceId([&id](const std::string& value) { id = value; });
    EXPECT_EQ(id, "") << "delivered on a later frame";
    analytics.Poll();
    EXPECT_EQ(id, store->DeviceId());
}

}  // namespace
