#pragma once

#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/services/AdNetwork.h"
#include "game/Scripts/Services/AdFormat.h"
#include "game/Scripts/Services/TypeAdsMax.h"

// The game's one gateway to the ad service. It starts the service once attribution is ready, loads
// and shows interstitials (capped by the remote interval), rewarded ads, banners and app-open ads,
// retries failed loads after 2, 4, 8, 16, 32 and then 64 s of game time, turns the service's events
// into one callback per request delivered on the frame after the event, shows an app-open ad when
// the player comes back to the game from outside it, and reports every paid impression.
//
// Guarantees beyond the service's own:
// - a rewarded request always gets exactly one callback: true when the reward arrived by the time the
//   callback runs, whatever the order of "hidden" and "reward"; false when closed early, not ready or
//   not displayed;
// - an interstitial that cannot be displayed completes like one that was not shown.
//
// The SDK key and the unit ids are settings (TAVRIN_AD_SDK_KEY, TAVRIN_AD_UNIT_INTERSTITIAL,
// TAVRIN_AD_UNIT_REWARDED, TAVRIN_AD_UNIT_BANNER, TAVRIN_AD_UNIT_APP_OPEN) read when the component is
// created; the defaults are the local network's test units. They are never logged, and the revenue
// analytics receive a fingerprint of the unit, not the id.
class MaxMediationController : public engine::Behaviour {
public:
    static MaxMediationController* Ins() { return instance_; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void Init();
    void LoadInterstitial();
    void LoadRewardedAd();
    // Loads only when no rewarded interstitial is ready.
    void LoadRewardedInterstitialAd();
    bool IsLoadInterstitial() const;
    bool IsLoadRewardedAd() const;
    bool IsRewardedInterstitialAdReady() const;

    // Shows an interstitial when the capping interval has passed, ads are on and one is ready; the
    // callback runs on the frame after the ad closes, or on the next frame when none is shown. A
    // request while one is out is not shown (its callback runs on the next frame); the first keeps
    // its own callback, so every request is answered exactly once.
    void ShowInterstitial(const std::string& placement, std::function<void()> callback);
    // The callback's value tells whether the reward was earned. With TurnOffAds it is true at once;
    // with no ad ready, or while another rewarded request is out, it is false at once.
    void ShowRewardedAd(const std::string& placeId, std::function<void(bool)> callback);
    void ShowRewardedInterstitialAd(const std::string& placeId);
    bool ShowBanner();
    void HideBanner();
    // `pos` is not used. Without an ad ready (or with ads off) the callback runs at once.
    void ShowAppOpen(const std::string& pos = {}, std::function<void()> callback = {});
    void ShowMediationDebugger();

    // A short, stable stand-in for a unit id in reports: "unit-" and 8 hexadecimal digits.
    static std::string UnitFingerprint(const std::string& unitId);

    // --- scene values and state read by other managers ---
    TypeAdsMax TypeAdsUse = TypeAdsMax::Inter | TypeAdsMax::Banner | TypeAdsMax::Reward | TypeAdsMax::AOA;
    bool IsAdsLeaveApp = false;
    bool TurnOffAds = false;
    bool CanInitRemoteConfig = false;

private:
    using Handler = void (MaxMediationController::*)(const std::string&, const engine::services::AdInfo&);

    engine::services::AdNetwork& Ads() const;
    bool CanShowInterstitial() const;
    void ToggleBannerVisibility();
    void ToggleMRecVisibility();
    void OnApplicationPause(bool paused);
    void OnSdkInitialized();

    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeRewardedInterstitialAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void InitializeAppOpenAds();
    void ConnectAll(engine::services::AdKind kind);
    void RetryLoad(int& attempts, void (MaxMediationController::*load)());
    void ReportImpression(const std::string& unitId, const engine::services::AdInfo& info, const char* format,
                          AdFormat type);

    engine::Routine WaitInitAttribution();
    engine::Routine InvokeAfter(double seconds, void (MaxMediationController::*method)());
    engine::Routine CompleteMethodfull();
    engine::Routine CompleteMethodRewardedVideo();
    engine::Routine CompleteMethodAOA();
    engine::Routine AnswerNextFrame(std::function<void()> answer);

    static inline MaxMediationController* instance_ = nullptr;

    std::string sdkKey;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string rewardedInterstitialAdUnitId;
    std::string bannerAdUnitId;
    std::string mRecAdUnitId;
    std::string appOpenAdUnitId;

    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    double lastTimeShowFull = 0.0;
    std::function<void()> OnFullClosed;
    bool triggerCompleteMethod = false;
    bool rewardEarned = false;  // the reward of the rewarded ad in progress has arrived
    std::function<void(bool)> OnCompleteMethod;
    bool showFirstOpen = false;
    std::function<void()> OnAOAClosed;

    bool waitStarted_ = false;
    bool initCalled_ = false;
    std::uint64_t pauseConnection_ = 0;
};
