#include <gtest/gtest.h>

#include <sstream>

#include "engine/services/AnalyticsStore.h"
#include "game/Scripts/Services/MaxMediationController.h"
#include "tests/game/Scripts/Services/AdsFixture.h"

namespace {

using tavrin::test::AdsFixture;

class MaxMediation : public AdsFixture {
protected:
    struct Request {
        int callbacks = 0;
        int64_t frame = -1;
    };
    // Asks for an interstitial and notes when its callback runs.
    std::shared_ptr<Request> Interstitial(const std::string& placement)
    {
        auto request = std::make_shared<Request>();
        ads->ShowInterstitial(placement, [request] {
            ++request->callbacks;
            request->frame = engine::Time::frameCount();
        });
        return request;
    }
};

TEST_F(MaxMediation, InterstitialsWaitForTheCappingInterval)
{
    StartAds(TypeAdsMax::Inter);  // no remote configuration: the 30 s default
    headless.StepSeconds(5.0);
    auto first = Interstitial("win");
    EXPECT_TRUE(ads->IsAdsLeaveApp);
    headless.Step();
    EXPECT_EQ(Displayed(AdKind::Interstitial), 1) << "the first is allowed at once (start minus 60 s)";
    headless.StepSeconds(4.9);
    EXPECT_EQ(first->callbacks, 0) << "the flow waits for the ad to close";
    headless.StepSeconds(0.3);
    EXPECT_EQ(first->callbacks, 1);
    EXPECT_EQ(first->frame, lastEventFrame + 1) << "delivered on the frame after the hidden event";

    headless.StepSeconds(15.0);  // 20 s after the first was shown
    auto second = Interstitial("lose");
    const int64_t asked = engine::Time::frameCount();
    headless.StepSeconds(1.0);
    EXPECT_EQ(Displayed(AdKind::Interstitial), 1) << "within the interval nothing is shown";
    EXPECT_EQ(second->callbacks, 1);
    EXPECT_EQ(second->frame, asked + 1);

    headless.StepSeconds(9.5);  // 30.5 s after the first
    Interstitial("open_spin");
    headless.Step();
    EXPECT_EQ(Displayed(AdKind::Interstitial), 2);
}

TEST_F(MaxMediation, InterstitialThatCannotBeDisplayedStillLetsTheFlowGoOn)
{
    network->ScriptShow(AdKind::Interstitial, {.displayFails = true});
    StartAds(TypeAdsMax::Inter);
    auto request = Interstitial("win");
    headless.StepSeconds(0.2);
    EXPECT_EQ(Displayed(AdKind::Interstitial), 0);
    EXPECT_EQ(request->callbacks, 1);
    EXPECT_EQ(request->frame, lastEventFrame + 1);
    headless.StepSeconds(1.0);
    EXPECT_TRUE(ads->IsLoadInterstitial()) << "a new one was loaded";
}

TEST_F(MaxMediation, FailedLoadsRetryAfterDoublingDelaysUpTo64Seconds)
{
    for (int i = 0; i < 8; ++i) network->ScriptLoad(AdKind::Interstitial, {.fill = false, .seconds = 0.0});
    network->ScriptLoad(AdKind::Interstitial, {.fill = true, .seconds = 0.0});
    network->ScriptLoad(AdKind::Interstitial, {.fill = false, .seconds = 0.0});
    std::vector<double> failures;
    int loads = 0;
    network->events(AdKind::Interstitial)
        .loadFailed.Add([&](const std::string&, const engine::services::AdError&) {
            failures.push_back(engine::Time::time());
        });
    network->events(AdKind::Interstitial)
        .loaded.Add([&](const std::string&, const engine::services::AdInfo&) { ++loads; });
    StartAds(TypeAdsMax::Inter);
    headless.StepSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 64 + 1.0);
    ASSERT_EQ(failures.size(), 8u);
    ASSERT_EQ(loads, 1) << "the ninth load fills";
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 2.5 / 60.0) << "after failure " << i + 1;

    // A fill resets the count: the next failure waits 2 s again.
    Interstitial("win");
    headless.StepSeconds(5.5);
    ASSERT_EQ(failures.size(), 9u);
    // The retry's load takes the usual 0.5 s.
    headless.StepSeconds(failures.back() + 2.4 - engine::Time::time());
    EXPECT_EQ(loads, 1);
    headless.StepSeconds(0.2);
    EXPECT_EQ(loads, 2) << "retried after 2 s, not 64";
}

struct RewardedCase {
    const char* name;
    bool ready;
    bool turnOffAds;
    engine::services::LocalAdNetwork::ShowOutcome outcome;
    bool expected;
    bool atOnce;  // answered inside the call
};

class RewardedOutcomes : public MaxMediation, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedOutcomes, ExactlyOneCallbackTrueWhenEarned)
{
    const RewardedCase& c = GetParam();
    if (!c.ready) network->ScriptLoad(AdKind::Rewarded, {.fill = false});
    network->ScriptShow(AdKind::Rewarded, c.outcome);
    StartAds(TypeAdsMax::Reward, c.turnOffAds);
    std::vector<bool> answers;
    int64_t answeredOn = -1;
    ads->ShowRewardedAd("revive", [&](bool earned) {
        answers.push_back(earned);
        answeredOn = engine::Time::frameCount();
    });
    if (c.atOnce) {
        ASSERT_EQ(answers.size(), 1u);
    } else {
        EXPECT_TRUE(answers.empty());
    }
    headless.StepSeconds(12.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.expected);
    if (!c.atOnce) {
        EXPECT_EQ(answeredOn, lastEventFrame + 1) << "on the frame after the service's event";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Orders, RewardedOutcomes,
    ::testing::Values(
        RewardedCase{"watched_reward_then_hidden", true, false, {}, true, false},
        RewardedCase{"watched_hidden_then_reward", true, false, {.rewardAfterHidden = true}, true, false},
        RewardedCase{"closed_early", true, false, {.closeAfterSeconds = 2.0}, false, false},
        RewardedCase{"display_failed", true, false, {.displayFails = true}, false, false},
        RewardedCase{"none_ready", false, false, {}, false, true},
        RewardedCase{"ads_turned_off", true, true, {}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaxMediation, ARequestWhileOneIsOutIsAnsweredOnItsOwnAndTheFirstKeepsItsAnswer)
{
    StartAds(TypeAdsMax::Inter | TypeAdsMax::Reward);
    auto first = Interstitial("win");
    headless.Step();
    auto second = Interstitial("lose");
    headless.Step();
    EXPECT_EQ(second->callbacks, 1) << "not shown: answered on the next frame";
    EXPECT_EQ(first->callbacks, 0) << "its ad is still on screen";
    headless.StepSeconds(6.0);
    EXPECT_EQ(first->callbacks, 1);
    EXPECT_EQ(first->frame, lastEventFrame + 1);
    EXPECT_EQ(second->callbacks, 1);
    EXPECT_EQ(Displayed(AdKind::Interstitial), 1);

    std::vector<std::string> answers;
    ads->ShowRewardedAd("revive", [&](bool earned) { answers.push_back(earned ? "revive:1" : "revive:0"); });
    headless.Step();
    ads->ShowRewardedAd("spin", [&](bool earned) { answers.push_back(earned ? "spin:1" : "spin:0"); });
    EXPECT_EQ(answers, std::vector<std::string>{"spin:0"}) << "refused at once";
    headless.StepSeconds(6.0);
    EXPECT_EQ(answers, (std::vector<std::string>{"spin:0", "revive:1"}));
    EXPECT_EQ(Displayed(AdKind::Rewarded), 1);
}

TEST_F(MaxMediation, TurnOffAdsShowsNothingAndStillAnswers)
{
    StartAds(TypeAdsMax::Inter | TypeAdsMax::Reward | TypeAdsMax::Banner | TypeAdsMax::AOA, true);
    headless.StepSeconds(2.0);
    auto request = Interstitial("win");
    headless.StepSeconds(6.0);
    EXPECT_EQ(request->callbacks, 1);
    EXPECT_EQ(Displayed(AdKind::Interstitial) + Displayed(AdKind::AppOpen), 0);
    EXPECT_FALSE(network->overlay().isBannerShowing());
    EXPECT_FALSE(ads->CanInitRemoteConfig) << "no app-open ad, so the remote configuration never starts";
    bool opened = false;
    ads->ShowAppOpen("", [&] { opened = true; });
    EXPECT_TRUE(opened);
}

TEST_F(MaxMediation, AppOpenAdOnReturningToTheGameButNotAfterAnAd)
{
    StartAds(TypeAdsMax::AOA | TypeAdsMax::Inter);
    headless.Step();
    EXPECT_EQ(Displayed(AdKind::AppOpen), 1) << "the first app-open ad shows as soon as it loads";
    EXPECT_TRUE(ads->CanInitRemoteConfig);
    headless.StepSeconds(6.0);  // it closes; the resume it causes is its own
    EXPECT_EQ(Displayed(AdKind::AppOpen), 1);
    EXPECT_FALSE(ads->IsAdsLeaveApp);

    // The player goes to the home screen and comes back.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    headless.Step(2);
    EXPECT_EQ(Displayed(AdKind::AppOpen), 2);
    headless.StepSeconds(6.0);

    Interstitial("win");
    headless.StepSeconds(6.0);
    EXPECT_EQ(Displayed(AdKind::Interstitial), 1);
    EXPECT_EQ(Displayed(AdKind::AppOpen), 2) << "coming back from the interstitial shows no app-open ad";
    EXPECT_FALSE(ads->IsAdsLeaveApp);
}

TEST_F(MaxMediation, PaidImpressionsReachTheRevenueAnalyticsWithoutTheUnitId)
{
    network->ScriptShow(AdKind::Interstitial, {.revenue = 0.25});
    StartAds(TypeAdsMax::Inter);
    Interstitial("win");
    headless.StepSeconds(1.0);
    std::ostringstream rows;
    std::string error;
    ASSERT_TRUE(engine::services::AnalyticsStore::PrintJsonLines(
        headless.dataDir() / engine::services::AnalyticsStore::kFileName, rows, &error))
        << error;
    const std::string text = rows.str();
    const std::string fingerprint = MaxMediationController::UnitFingerprint("1000000000000001");
    EXPECT_NE(
        text.find(
            R"("name":"event_interstitial_ad_impression","params":{"event_interstitial_ad_impression":"event_interstitial_ad_impression"})"),
        std::string::npos)
        << text;
    EXPECT_NE(
        text.find(
            R"("name":"ad_impression_rocket","params":{"ad_platform":"applovin","ad_source":"LocalNetwork","ad_unit_name":")" +
            fingerprint + R"(","currency":"USD","value":0.25,"placement":"win","country_code":")"),
        std::string::npos)
        << text;
    EXPECT_EQ(text.find("1000000000000001"), std::string::npos) << "the unit id itself is never recorded";
}

}  // namespace
