/*
 * Runs the game's ads: it waits for the attribution service, initialises the ad network, then
 * hooks up and loads the kinds chosen in TypeAdsUse. Interstitial, rewarded and app-open requests
 * park the caller's callback in a member, and the network's events later start a coroutine that
 * takes it out and calls it a frame on. For interstitials and rewarded ads the parked callback
 * also marks a request as pending, so a second one is turned down. Paid impressions go to the
 * revenue analytics.
 */
#include "game/Scripts/Services/MaxMediationController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "game/Scripts/Services/AnalyticsRevenueAds.h"
#include "game/Scripts/Services/RemoteConfigManager.h"

namespace {

using engine::services::AdError;
using engine::services::AdInfo;
using engine::services::AdKind;
using engine::services::Setting;

// The local network's test units; deployments set their own through the settings.
constexpr const char* kTestInterstitialUnit = "1000000000000001";
constexpr const char* kTestRewardedUnit = "2000000000000002";
constexpr const char* kTestBannerUnit = "3000000000000003";
constexpr const char* kTestAppOpenUnit = "4000000000000004";
// These two kinds never deliver: the medium rectangle has no unit, the rewarded interstitial a
// placeholder.
constexpr const char* kMRecUnit = "";
constexpr const char* kRewardedInterstitialUnit = "REWARDED_INTERSTITIAL_UNIT_PLACEHOLDER";
constexpr double kDefaultCappingSeconds = 30.0;

// Shortest time between two interstitials. It is read at each check, so a changed remote value
// applies without a restart; 30 s stand in while there is no config manager.
double CappingSeconds()
{
    const auto* config = API::RemoteConfig::RemoteConfigManager::Ins();
    return config ? config->fullCappingTime : kDefaultCappingSeconds;
}

}  // namespace

void MaxMediationController::Awake()
{
    instance_ = this;
    sdkKey = Setting("TAVRIN_AD_SDK_KEY");
    interstitialAdUnitId = Setting("TAVRIN_AD_UNIT_INTERSTITIAL", kTestInterstitialUnit);
    rewardedAdUnitId = Setting("TAVRIN_AD_UNIT_REWARDED", kTestRewardedUnit);
    bannerAdUnitId = Setting("TAVRIN_AD_UNIT_BANNER", kTestBannerUnit);
    appOpenAdUnitId = Setting("TAVRIN_AD_UNIT_APP_OPEN", kTestAppOpenUnit);
    mRecAdUnitId = kMRecUnit;
    rewardedInterstitialAdUnitId = kRewardedInterstitialUnit;
    // The connection is kept because OnDestroy needs it to unsubscribe.
    pauseConnection_ =
        engine::Application::pauseChanged().Add(this, &MaxMediationController::OnApplicationPause);
}

void MaxMediationController::OnEnable()
{
    // Disabling and enabling the object again must not start a second wait.
    if (waitStarted_) return;
    waitStarted_ = true;
    StartCoroutine(WaitInitAttribution());
}

void MaxMediationController::OnDestroy()
{
    engine::Application::pauseChanged().Remove(pauseConnection_);
    // The handlers hold this object's pointer, so they have to go before it does. When the
    // services are not found there is nothing to unsubscribe from.
    if (auto* services = gameObject().world().FindSubsystem<engine::services::Services>()) {
        engine::services::AdNetwork& ads = services->ads();
        ads.initialized.RemoveAll(this);
        // Covers all kinds rather than those in TypeAdsUse, so a kind hooked up later needs no
        // change here.
        for (int kind = 0; kind < engine::services::kAdKindCount; ++kind) {
            engine::services::AdEvents& events = ads.events(static_cast<AdKind>(kind));
            events.loaded.RemoveAll(this);
            events.loadFailed.RemoveAll(this);
            events.displayFailed.RemoveAll(this);
            events.displayed.RemoveAll(this);
            events.hidden.RemoveAll(this);
            events.clicked.RemoveAll(this);
            events.revenuePaid.RemoveAll(this);
            events.rewardReceived.RemoveAll(this);
        }
    }
    // A newer instance may have taken the pointer in its Awake; it must then stay.
    if (instance_ == this) instance_ = nullptr;
}

engine::services::AdNetwork& MaxMediationController::Ads() const
{
    return engine::services::Services::Of(gameObject().world()).ads();
}

engine::Routine MaxMediationController::WaitInitAttribution()
{
    engine::services::Attribution& attribution =
        engine::services::Services::Of(gameObject().world()).attribution();
    // The reference and the lambda are both locals of the coroutine, so they last as long as the
    // wait polls them.
    auto ready = [&attribution] { return attribution.IsInitialized(); };
    // Init passes the attribution device id to the ad network, so it can't run before this.
    co_await engine::WaitUntil(ready);
    Init();
}

void MaxMediationController::Init()
{
    if (initCalled_) return;
    initCalled_ = true;
    engine::services::Services& services = engine::services::Services::Of(gameObject().world());
    engine::services::AdNetwork& ads = services.ads();
    // Subscribed before Initialize, so the event is caught even if it is raised during that call.
    ads.initialized.Add(this, &MaxMediationController::OnSdkInitialized);
    // Dated back so that the cap does not hold up the first interstitial: started at 5 s, the last
    // show counts as -55 s, and 60 s have passed against a default cap of 30. A remote cap above
    // 60 s still delays it by the difference.
    lastTimeShowFull = engine::Time::time() - 60.0;
    // The user id and the key are handed over first so that the network starts with them.
    ads.SetUserId(services.attribution().deviceId());
    ads.SetSdkKey(sdkKey);
    ads.Initialize();
}

void MaxMediationController::OnSdkInitialized()
{
    engine::Log::Info("Ad service initialised");
    // The flags are tested one by one, so kinds can be combined freely. A kind that is left out
    // gets neither handlers nor a first load.
    if (HasFlag(TypeAdsUse, TypeAdsMax::AOA)) InitializeAppOpenAds();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Inter)) InitializeInterstitialAds();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Reward)) InitializeRewardedAds();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Inter_Reward)) InitializeRewardedInterstitialAds();
    if (HasFlag(TypeAdsUse, TypeAdsMax::Banner)) InitializeBannerAds();
    if (HasFlag(TypeAdsUse, TypeAdsMax::MRec)) InitializeMRecAds();
}

// --- interstitial ---

void MaxMediationController::InitializeInterstitialAds()
{
    engine::services::AdEvents& events = Ads().events(AdKind::Interstitial);
    // A successful load resets the count, so the next failure starts again from the shortest
    // delay.
    events.loaded.Add(this, [this](const std::string&, const AdInfo&) { interstitialRetryAttempt = 0; });
    events.loadFailed.Add(this, [this](const std::string&, const AdError&) {
        RetryLoad(interstitialRetryAttempt, &MaxMediationController::LoadInterstitial);
    });
    events.displayFailed.Add(this, [this](const std::string&, const AdError&) {
        LoadInterstitial();
        // Not shown: the flow that asked (the end of a match above all) must still go on.
        StartCoroutine(CompleteMethodfull());
    });
    events.displayed.Add(this, [](const std::string&, const AdInfo&) {
        engine::Log::Info("InterstitialDisplayedEvent");
        engine::services::Services::Of(engine::World::Get())
            .attribution()
            .SendEvent("event_interstitial_ad_impression",
                       {{"event_interstitial_ad_impression", "event_interstitial_ad_impression"}});
    });
    events.clicked.Add(this, [this](const std::string&, const AdInfo&) {
        interstitialRetryAttempt = 0;
        engine::services::Services::Of(gameObject().world())
            .attribution()
            .SendEvent("event_interstitial_ad_clicked",
                       {{"interstitial_ad_clicked", "interstitial_ad_clicked"}});
    });
    // The next ad is requested right at closing, to give it the most time to load before it is
    // wanted. The waiting caller is answered whether or not that load succeeds.
    events.hidden.Add(this, [this](const std::string&, const AdInfo&) {
        LoadInterstitial();
        StartCoroutine(CompleteMethodfull());
    });
    events.revenuePaid.Add(this, [this](const std::string& unit, const AdInfo& info) {
        engine::Log::Info("Interstitial revenue paid");
        ReportImpression(unit, info, "interstitial", AdFormat::interstitial);
    });
    LoadInterstitial();
}

void MaxMediationController::LoadInterstitial()
{
    Ads().Load(AdKind::Interstitial, interstitialAdUnitId);
}

bool MaxMediationController::IsLoadInterstitial() const
{
    return Ads().IsReady(AdKind::Interstitial, interstitialAdUnitId);
}

bool MaxMediationController::CanShowInterstitial() const
{
    // Two conditions apart from readiness: the cap has run out since the last show, and ads are
    // not turned off.
    return engine::Time::time() - lastTimeShowFull >= CappingSeconds() && !TurnOffAds;
}

// The callback is not called from inside this function: a refusal, a cap or a missing ad answers
// on a later frame, a shown ad after it closes or fails to display. Callers can therefore rely on
// one order of events in all cases.
void MaxMediationController::ShowInterstitial(const std::string& placement, std::function<void()> callback)
{
    // One is out already: this one counts as not shown, and the first keeps its own callback.
    if (OnFullClosed) {
        engine::Log::Info("Interstitial asked while one is out; not shown");
        StartCoroutine(AnswerNextFrame(std::move(callback)));
        return;
    }
    OnFullClosed = std::move(callback);
    if (CanShowInterstitial() && IsLoadInterstitial()) {
        // Raised before Show, so that coming back from the ad is not taken for a return to the
        // game, which would bring up an app-open ad.
        IsAdsLeaveApp = true;
        // The cap runs from the moment of showing, so the time spent watching counts towards it.
        lastTimeShowFull = engine::Time::time();
        Ads().Show(AdKind::Interstitial, interstitialAdUnitId, placement);
    } else {
        StartCoroutine(CompleteMethodfull());
    }
}

// Carries its own callback by value and leaves OnFullClosed alone, which still belongs to the ad
// that is out.
engine::Routine MaxMediationController::AnswerNextFrame(std::function<void()> answer)
{
    co_await engine::NextFrame();
    if (answer) answer();
}

engine::Routine MaxMediationController::CompleteMethodfull()
{
    engine::Log::Info("StartCompleteMethod");
    co_await engine::NextFrame();
    // Moving from a std::function does not promise to empty it, hence the explicit null. Clearing
    // it before the call lets the callback ask for another interstitial at once, and a second
    // completion finds nothing left to call.
    if (auto callback = std::move(OnFullClosed)) {
        OnFullClosed = nullptr;
        callback();
    }
}

// The counter comes in by reference because interstitial and rewarded ads each keep their own,
// which their loaded handlers reset.
void MaxMediationController::RetryLoad(int& attempts, void (MaxMediationController::*load)())
{
    ++attempts;
    // Doubles with each failure and stops at the sixth: 2 s, 4 s, 8 s and so on up to 64 s, which
    // then repeats.
    const double delay = std::pow(2.0, std::min(6, attempts));
    StartCoroutine(InvokeAfter(delay, load));
}

engine::Routine MaxMediationController::InvokeAfter(double seconds, void (MaxMediationController::*method)())
{
    co_await engine::WaitForSeconds(seconds);
    (this->*method)();
}

// --- rewarded ---

void MaxMediationController::InitializeRewardedAds()
{
    engine::services::AdEvents& events = Ads().events(AdKind::Rewarded);
    events.loaded.Add(this, [this](const std::string&, const AdInfo&) {
        engine::Log::Info("Rewarded ad loaded");
        rewardedRetryAttempt = 0;
    });
    events.loadFailed.Add(this, [this](const std::string&, const AdError&) {
        RetryLoad(rewardedRetryAttempt, &MaxMediationController::LoadRewardedAd);
    });
    events.displayFailed.Add(this, [this](const std::string&, const AdError&) {
        LoadRewardedAd();
        // Exactly one answer per request: an ad that never showed earned nothing.
        if (triggerCompleteMethod) {
            triggerCompleteMethod = false;
            StartCoroutine(CompleteMethodRewardedVideo());
        }
    });
    events.displayed.Add(
        this, [](const std::string&, const AdInfo&) { engine::Log::Info("Rewarded ad displayed"); });
    events.clicked.Add(this, [this](const std::string&, const AdInfo&) {
        engine::services::Services::Of(gameObject().world())
            .attribution()
            .SendEvent("event_video_reward_clicked", {{"clicked_video", "clicked_video"}});
    });
    // Reward and hidden may come in either order. With the reward first, the completion starts
    // here and hidden finds the trigger cleared, so it only reloads. With hidden first, the
    // completion is already waiting for the next frame, and setting rewardEarned before the test
    // lets it still see the reward.
    events.rewardReceived.Add(this, [this](const std::string&, const AdInfo&) {
        rewardEarned = true;
        if (!triggerCompleteMethod) return;  // the completion after "hidden" is already on its way
        triggerCompleteMethod = false;
        StartCoroutine(CompleteMethodRewardedVideo());
    });
    events.hidden.Add(this, [this](const std::string&, const AdInfo&) {
        engine::Log::Info("Rewarded ad dismissed");
        LoadRewardedAd();
        // Reached with the trigger still set only when no reward has come yet; whoever clears it
        // starts the single completion.
        if (triggerCompleteMethod) {
            triggerCompleteMethod = false;
            StartCoroutine(CompleteMethodRewardedVideo());
        }
    });
    events.revenuePaid.Add(this, [this](const std::string& unit, const AdInfo& info) {
        engine::Log::Info("Rewarded ad revenue paid");
        ReportImpression(unit, info, "video_reward", AdFormat::video_rewarded);
    });
    LoadRewardedAd();
}

void MaxMediationController::LoadRewardedAd()
{
    Ads().Load(AdKind::Rewarded, rewardedAdUnitId);
}

bool MaxMediationController::IsLoadRewardedAd() const
{
    return Ads().IsReady(AdKind::Rewarded, rewardedAdUnitId);
}

// Unlike the interstitial, requests that show nothing are answered inside this call, so the caller
// must be ready for its callback before this returns. The callback gets true for an earned reward
// and false otherwise.
void MaxMediationController::ShowRewardedAd(const std::string& placeId, std::function<void(bool)> callback)
{
    // One is out already: nothing is earned by this one, and the first keeps its own callback.
    if (OnCompleteMethod) {
        engine::Log::Info("Rewarded ad asked while one is out; not shown");
        if (callback) callback(false);
        return;
    }
    OnCompleteMethod = std::move(callback);
    // Both flags are set up before Show because the event handlers read them, and a reward left
    // over from the last ad must not pay for this one.
    triggerCompleteMethod = true;
    rewardEarned = false;
    // With ads turned off the reward is granted without showing one.
    if (TurnOffAds) {
        triggerCompleteMethod = false;
        if (auto done = std::move(OnCompleteMethod)) {
            OnCompleteMethod = nullptr;
            done(true);
        }
    } else if (IsLoadRewardedAd()) {
        IsAdsLeaveApp = true;
        Ads().Show(AdKind::Rewarded, rewardedAdUnitId, placeId);
    } else {
        triggerCompleteMethod = false;
        // Nothing is ready, so the request fails now instead of waiting for a load. The member is
        // emptied first, which lets the callback make a new request.
        if (auto done = std::move(OnCompleteMethod)) {
            OnCompleteMethod = nullptr;
            done(false);
        }
    }
}

engine::Routine MaxMediationController::CompleteMethodRewardedVideo()
{
    co_await engine::NextFrame();
    // The reward is read now, not when the routine started, so a reward reported just after
    // "hidden" still pays.
    if (auto callback = std::move(OnCompleteMethod)) {
        OnCompleteMethod = nullptr;
        callback(rewardEarned);
    }
}

// --- rewarded interstitial ---

void MaxMediationController::InitializeRewardedInterstitialAds()
{
    LoadRewardedInterstitialAd();
}

void MaxMediationController::LoadRewardedInterstitialAd()
{
    // An ad that is ready is kept rather than requested again.
    if (!IsRewardedInterstitialAdReady())
        Ads().Load(AdKind::RewardedInterstitial, rewardedInterstitialAdUnitId);
}

bool MaxMediationController::IsRewardedInterstitialAdReady() const
{
    return Ads().IsReady(AdKind::RewardedInterstitial, rewardedInterstitialAdUnitId);
}

void MaxMediationController::ShowRewardedInterstitialAd(const std::string& placeId)
{
    if (IsRewardedInterstitialAdReady())
        Ads().Show(AdKind::RewardedInterstitial, rewardedInterstitialAdUnitId, placeId);
}

// --- banner and medium rectangle ---

void MaxMediationController::InitializeBannerAds()
{
    // Tested before anything is hooked up, so with ads off there are no handlers and no banner is
    // created.
    if (TurnOffAds) return;
    engine::services::AdNetwork& ads = Ads();
    engine::services::AdEvents& events = ads.events(AdKind::Banner);
    events.loaded.Add(this, [](const std::string&, const AdInfo&) { engine::Log::Info("Banner ad loaded"); });
    events.loadFailed.Add(this, [](const std::string&, const AdError& error) {
        engine::Log::Info("Banner ad failed to load with error code: " + error.code);
    });
    events.clicked.Add(this,
                       [](const std::string&, const AdInfo&) { engine::Log::Info("Banner ad clicked"); });
    events.revenuePaid.Add(this, [this](const std::string& unit, const AdInfo& info) {
        engine::Log::Info("Banner ad revenue paid");
        ReportImpression(unit, info, "banner", AdFormat::banner);
    });
    ads.CreateBanner(AdKind::Banner, bannerAdUnitId);
    // All components are zero, alpha included, so nothing is drawn behind the banner.
    ads.SetBannerBackgroundColor(AdKind::Banner, bannerAdUnitId, {0.f, 0.f, 0.f, 0.f});
    ads.ShowBanner(AdKind::Banner, bannerAdUnitId);
    // Follows what was asked for, not what has loaded, so it is true even before the first banner
    // arrives.
    isBannerShowing = true;
}

void MaxMediationController::InitializeMRecAds()
{
    // Only created here; ToggleMRecVisibility shows and hides it.
    Ads().CreateBanner(AdKind::MRec, mRecAdUnitId);
}

bool MaxMediationController::ShowBanner()
{
    Ads().ShowBanner(AdKind::Banner, bannerAdUnitId);
    isBannerShowing = true;
    // Says that showing was requested, not that a banner is on screen.
    return true;
}

void MaxMediationController::HideBanner()
{
    Ads().HideBanner(AdKind::Banner, bannerAdUnitId);
    isBannerShowing = false;
}

void MaxMediationController::ToggleBannerVisibility()
{
    if (isBannerShowing) {
        HideBanner();
    } else {
        ShowBanner();
    }
}

void MaxMediationController::ToggleMRecVisibility()
{
    if (isMRecShowing) {
        Ads().HideBanner(AdKind::MRec, mRecAdUnitId);
    } else {
        Ads().ShowBanner(AdKind::MRec, mRecAdUnitId);
    }
    // Flipped after the call, since the branch above needs the old state.
    isMRecShowing = !isMRecShowing;
}

// --- app-open ---

void MaxMediationController::InitializeAppOpenAds()
{
    // ShowAppOpen tests TurnOffAds itself, so returning to the game still works without the
    // handlers set up here.
    if (TurnOffAds) return;
    engine::services::AdEvents& events = Ads().events(AdKind::AppOpen);
    events.displayed.Add(this, [](const std::string&, const AdInfo&) { engine::Log::Info("ShowAOA"); });
    events.displayFailed.Add(this, [this](const std::string&, const AdError&) {
        engine::Log::Info("ShowAOAFailed");
        Ads().Load(AdKind::AppOpen, appOpenAdUnitId);
    });
    events.hidden.Add(this, [this](const std::string&, const AdInfo&) {
        Ads().Load(AdKind::AppOpen, appOpenAdUnitId);
        StartCoroutine(CompleteMethodAOA());
    });
    events.loaded.Add(this, [this](const std::string&, const AdInfo&) {
        // Only the first ad to load is shown by itself, as the game opens. Ads loaded later wait
        // for a call to ShowAppOpen.
        if (showFirstOpen) return;
        ShowAppOpen();
        CanInitRemoteConfig = true;
        showFirstOpen = true;
    });
    events.loadFailed.Add(this, [this](const std::string&, const AdError&) {
        engine::Log::Info("LoadAOAFailed");
        Ads().Load(AdKind::AppOpen, appOpenAdUnitId);
    });
    Ads().Load(AdKind::AppOpen, appOpenAdUnitId);
}

void MaxMediationController::ShowAppOpen(const std::string&, std::function<void()> callback)
{
    OnAOAClosed = std::move(callback);
    if (TurnOffAds || !Ads().IsReady(AdKind::AppOpen, appOpenAdUnitId)) {
        // Nothing will be shown, so no hidden event would follow to answer the caller; the
        // callback runs right here instead.
        if (auto done = std::move(OnAOAClosed)) {
            OnAOAClosed = nullptr;
            done();
        }
        return;
    }
    Ads().Show(AdKind::AppOpen, appOpenAdUnitId, {});
    IsAdsLeaveApp = true;
}

// Waits a frame after closing and then empties the member before the call, as the interstitial
// completion does. Without a callback it only logs.
engine::Routine MaxMediationController::CompleteMethodAOA()
{
    engine::Log::Info("StartCompleteMethod");
    co_await engine::NextFrame();
    if (auto callback = std::move(OnAOAClosed)) {
        OnAOAClosed = nullptr;
        callback();
    }
}

void MaxMediationController::OnApplicationPause(bool paused)
{
    // Only the return to the game matters, not leaving it.
    if (paused) return;
    // The flag is used up by one return: after an interstitial the first return clears it and
    // shows nothing, and the next one tries an app-open ad.
    if (IsAdsLeaveApp) {
        IsAdsLeaveApp = false;
        return;
    }
    ShowAppOpen();
}

void MaxMediationController::ShowMediationDebugger()
{
    Ads().ShowMediationDebugger();
}

// --- revenue ---

std::string MaxMediationController::UnitFingerprint(const std::string& unitId)
{
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Read as unsigned char so that bytes above 127 are not sign-extended before the xor. The
    // product wraps at 32 bits, as the hash expects.
    for (unsigned char c : unitId) {
        hash ^= c;
        // Xor first, then multiply. Swapping the two or changing a constant would give each unit a
        // new fingerprint and split it from what was reported before.
        hash *= 16777619u;
    }
    char text[16];
    // Five characters, eight padded digits and the terminator make 14, which fits the buffer of
    // 16.
    std::snprintf(text, sizeof text, "unit-%08x", hash);
    return text;
}

void MaxMediationController::ReportImpression(const std::string& unitId, const AdInfo& info,
                                              const char* format, AdFormat type)
{
    // The country comes from the network as a whole, the other ad details from this impression.
    // The unit id is replaced by its fingerprint here, before the data goes to analytics.
    ImpressionData data{.CountryCode = Ads().countryCode(),
                        .NetworkName = info.networkName,
                        .AdUnitIdentifier = UnitFingerprint(unitId),
                        .Placement = info.placement,
                        .Revenue = info.revenue,
                        .AdFormat = format};
    // Each step runs once per impression; running the second again would add the same revenue to
    // the stored total twice.
    AnalyticsRevenueAds::SendEventRealtime(data, type);
    AnalyticsRevenueAds::SendEventThreshold(data, type);
}
