#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"

namespace engine {
class World;
}

namespace engine::services {

// An ad network that runs on the machine: the operations and events of a mediation service, with
// the advertisement drawn by AdOverlay. Times are real seconds of the world's clock, so a stepped
// clock steps them.
//
// - A unit id fills only when it has the form of a unit (16 lower-case hexadecimal characters); any
//   other id (the empty medium rectangle, a placeholder) fails with "INVALID_AD_UNIT_ID".
// - A full-screen ad raises the application's pause when it appears and the resume when it goes,
//   as a real one does by covering the game.
// - Rewarded ads pay their reward when the countdown ends; closing earlier forfeits it. The close
//   button of the other kinds appears when their countdown ends.
// - Every outcome can be scripted per kind (tests): ScriptLoad and ScriptShow queue outcomes that
//   the next loads and shows take in order; with the queue empty the defaults of Options hold.
class LocalAdNetwork final : public AdNetwork {
public:
    enum class Viewer {
        Person,       // closes through the close button (play)
        WatchesToEnd  // closes as soon as it may (headless runs, tests)
    };
    struct Options {
        double loadSeconds = 0.5;
        double countdownSeconds = 5.0;  // rewarded: until the reward; others: until the close button
        Viewer viewer = Viewer::Person;
        std::string networkName = "LocalNetwork";
    };
    struct LoadOutcome {
        bool fill = true;
        std::string errorCode = "NO_FILL";
        double seconds = -1.0;  // < 0: Options::loadSeconds
    };
    struct ShowOutcome {
        bool displayFails = false;
        double closeAfterSeconds = -1.0;  // < 0: the viewer decides
        bool rewardAfterHidden = false;   // the service reports the reward after the hidden event
        bool click = false;               // the viewer taps the advertisement
        double revenue = 0.01;
    };

    LocalAdNetwork(World& world, Options options);
    ~LocalAdNetwork() override;

    void ScriptLoad(AdKind kind, LoadOutcome outcome)
    {
        script_[Index(kind)].loads.push_back(std::move(outcome));
    }
    void ScriptShow(AdKind kind, ShowOutcome outcome) { script_[Index(kind)].shows.push_back(outcome); }

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void SetUserId(const std::string& userId) override { userId_ = userId; }
    void Initialize() override;
    bool IsInitialized() const override { return initialized_; }
    void Load(AdKind kind, const std::string& unitId) override;
    bool IsReady(AdKind kind, const std::string& unitId) const override;
    void Show(AdKind kind, const std::string& unitId, const std::string& placement) override;
    void CreateBanner(AdKind kind, const std::string& unitId) override;
    void SetBannerBackgroundColor(AdKind, const std::string&, Color) override {}
    void ShowBanner(AdKind kind, const std::string& unitId) override;
    void HideBanner(AdKind kind, const std::string& unitId) override;
    std::string countryCode() const override { return country_; }
    void ShowMediationDebugger() override;
    void Poll() override;

    // Closes the showing ad as its close button does.
    void PressClose();
    AdOverlay& overlay() { return overlay_; }
    bool isShowing() const { return showing_.active; }
    static bool IsUnitId(const std::string& unitId);

private:
    enum class EventType {
        Initialized,
        Loaded,
        LoadFailed,
        DisplayFailed,
        Displayed,
        Hidden,
        Clicked,
        Revenue,
        Reward
    };
    struct Pending {
        double due = 0.0;
        AdKind kind = AdKind::Interstitial;
        EventType type = EventType::Loaded;
        std::string unitId;
        AdInfo info;
        AdError error;
    };
    struct KindState {
        std::deque<LoadOutcome> loads;
        std::deque<ShowOutcome> shows;
        std::string readyUnit;  // the loaded ad's unit, empty when none is ready
        bool loading = false;
        bool bannerCreated = false;
        bool bannerVisible = false;
        bool bannerLoaded = false;
    };
    struct Showing {
        bool active = false;
        AdKind kind = AdKind::Interstitial;
        std::string unitId;
        AdInfo info;
        ShowOutcome outcome;
        double started = 0.0;
        bool rewarded = false;
        int shownSeconds = -1;
    };

    static int Index(AdKind kind) { return static_cast<int>(kind); }
    double Now() const;
    void Queue(AdKind kind, EventType type, const std::string& unitId, AdInfo info = {}, AdError error = {},
               double delay = 0.0);
    void Deliver(const Pending& event);
    void StepShowing();
    void Close();
    void RefreshBanner();
    void PayBanner(AdKind kind, const std::string& unitId);

    World& world_;
    Options options_;
    AdOverlay overlay_;
    std::array<KindState, kAdKindCount> script_;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    Showing showing_;
    bool closeRequested_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    std::string sdkKey_;
    std::string userId_;
    std::string country_;
};

}  // namespace engine::services
