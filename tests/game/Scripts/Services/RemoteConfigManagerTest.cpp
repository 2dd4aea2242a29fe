#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Time.h"
#include "engine/services/HttpRemoteConfig.h"
#include "game/Scripts/Services/RemoteConfigManager.h"
#include "support/LoopbackHttpServer.h"
#include "tests/game/Scripts/Services/AdsFixture.h"

namespace {

using API::RemoteConfig::RemoteConfigManager;
using tavrin::test::AdsFixture;
using tavrin::test::LoopbackHttpServer;

class RemoteConfiguration : public AdsFixture {
protected:
    // The ad controller with app-open ads (which release the configuration) and interstitials, and the
    // configuration manager fetching from `url`.
    RemoteConfigManager& Start(const std::string& url, double appOpenLoadSeconds = 0.5)
    {
        engine::services::HttpRemoteConfig::Options options;
        options.url = url;
        options.timeoutSeconds = 1.0;
        engine::services::Services::Of(world()).SetRemoteConfig(
            std::make_unique<engine::services::HttpRemoteConfig>(options));
        network->ScriptLoad(AdKind::AppOpen, {.seconds = appOpenLoadSeconds});
        config = &headless.Create("RemoteConfigManager").AddComponent<RemoteConfigManager>();
        config->FullCappingTimeKey = "full_capping_time";
        config->fullCappingTime = 30.f;
        StartAds(TypeAdsMax::AOA | TypeAdsMax::Inter);
        return *config;
    }
    // Steps frames until the fetch is complete, letting real time pass for the request's thread.
    bool StepUntilFetched()
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!config->IsFetchComplete && std::chrono::steady_clock::now() < giveUp) {
            headless.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return config->IsFetchComplete;
    }

    RemoteConfigManager* config = nullptr;
};

TEST_F(RemoteConfiguration, StartsSixRealSecondsAfterTheFirstAppOpenAdEvenWhilePaused)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, 200, R"({"full_capping_time": 45})");
    Start(server.url(), 2.0);
    const bool released = headless.StepUntil([this] { return ads->CanInitRemoteConfig; });
    ASSERT_TRUE(released);
    const double releasedAt = engine::Time::realtimeSinceStartup();
    engine::Time::SetTimeScale(0.f);  // the pause screen stops game time, not the wait
    auto started = [this] { return headless.log().Contains("Remote config: service started"); };
    ASSERT_TRUE(headless.StepUntil(started, 1000));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - releasedAt, 6.0, 1.5 / 60.0);
    engine::Time::SetTimeScale(1.f);
    EXPECT_EQ(server.requests(), 0) << "nothing was asked before";
    ASSERT_TRUE(StepUntilFetched());
    EXPECT_FLOAT_EQ(config->fullCappingTime, 45.f);
    EXPECT_EQ(server.requests(), 1);
}

TEST_F(RemoteConfiguration, TheServersIntervalCapsInterstitials)
{
    LoopbackHttpServer server(LoopbackHttpServer::Mode::Answer, 200, R"({"full_capping_time": 45})");
    Start(server.url());
    ASSERT_TRUE(StepUntilFetched());
    ASSERT_FLOAT_EQ(config->fullCappingTime, 45.f);
    headless.StepSeconds(1.0);
    ads->ShowInterstitial("win", {});
    headless.Step();
    ASSERT_EQ(Displayed(AdKind::Interstitial), 1);
    headless.StepSeconds(40.0);
    ads->ShowInterstitial("lose", {});
    headless.Step();
    EXPECT_EQ(Displayed(AdKind::Interstitial), 1) << "40 s < 45 s";
    headless.StepSeconds(5.5);
    ads->ShowInterstitial("lose", {});
    headless.Step();
    EXPECT_EQ(Displayed(AdKind::Interstitial), 2);
}

struct RefusedCase {
    const char* name;
    const char* body;  // empty: the server is down
    LoopbackHttpServer::Mode mode;
    const char* warning;
};

class RemoteConfigurationFailures : public RemoteConfiguration,
                                    public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RemoteConfigurationFailures, TheSceneDefaultStays)
{
    const RefusedCase& c = GetParam();
    std::optional<LoopbackHttpServer> server;
    std::string url = LoopbackHttpServer::ClosedPortUrl();
    if (*c.body || c.mode == LoopbackHttpServer::Mode::Silent) {
        server.emplace(c.mode, 200, c.body);
        url = server->url();
    }
    Start(url);
    ASSERT_TRUE(StepUntilFetched()) << "a failed fetch completes too";
    EXPECT_FLOAT_EQ(config->fullCappingTime, 30.f);
    EXPECT_TRUE(headless.log().Contains(c.warning)) << c.warning;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteConfigurationFailures,
    ::testing::Values(RefusedCase{"server_down", "", LoopbackHttpServer::Mode::Answer, "the fetch failed"},
                      RefusedCase{"never_answers", "", LoopbackHttpServer::Mode::Silent, "no answer within"},
                      RefusedCase{"bad_json", "{\"full_capping_time\": ", LoopbackHttpServer::Mode::Answer,
                                  "not a JSON object"},
                      RefusedCase{"nan", R"({"full_capping_time": "NaN"})", LoopbackHttpServer::Mode::Answer,
                                  "is not a finite number of seconds >= 0; keeping 30"},
                      RefusedCase{"negative", R"({"full_capping_time": -5})",
                                  LoopbackHttpServer::Mode::Answer,
                                  "is not a finite number of seconds >= 0; keeping 30"},
                      RefusedCase{"infinite", R"({"full_capping_time": "inf"})",
                                  LoopbackHttpServer::Mode::Answer,
                                  "is not a finite number of seconds >= 0; keeping 30"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteConfiguration, ASecondManagerRemovesItself)
{
    Start("");
    auto& second = headless.Create("Second").AddComponent<RemoteConfigManager>();
    headless.Step();
    EXPECT_EQ(RemoteConfigManager::Ins(), config);
    EXPECT_EQ(headless.Find("Second"), nullptr);
    (void)second;
}

}  // namespace
