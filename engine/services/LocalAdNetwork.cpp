/*
 * Plays the part of an ad service by turning calls into events that are delivered later. Loads and
 * shows queue entries in pending_, each with a due time; Poll first advances the ad on screen,
 * then takes the due events out and passes them to Deliver, which updates the state of that kind
 * and raises the signal. script_ holds that state per kind, while showing_ describes the single
 * full-screen ad. Loads fail until the event queued by Initialize has been delivered, so Poll has
 * to keep running for anything to progress.
 */
#include "engine/services/LocalAdNetwork.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::services {

namespace {

bool IsRewardedKind(AdKind kind)
{
    return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial;
}

// The device's country from the locale ("en_GB.UTF-8" -> "GB"); "ZZ" (unknown) otherwise.
std::string LocaleCountry()
{
    // A value without a country does not end the search: with LC_ALL "C" and LANG "en_GB.UTF-8"
    // the result is "GB", while "es_419" is passed over because its region does not start with two
    // capitals.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string locale(value);
        const auto underscore = locale.find('_');
        if (underscore != std::string::npos && locale.size() >= underscore + 3) {
            std::string country = locale.substr(underscore + 1, 2);
            if (std::isupper(static_cast<unsigned char>(country[0])) &&
                std::isupper(static_cast<unsigned char>(country[1])))
                return country;
        }
    }
    return "ZZ";
}

const char* Title(AdKind kind)
{
    switch (kind) {
        case AdKind::Rewarded:
        case AdKind::RewardedInterstitial: return "Rewarded advertisement";
        case AdKind::AppOpen: return "Welcome back advertisement";
        default: return "Advertisement";
    }
}

}  // namespace

const char* ToString(AdKind kind)
{
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::RewardedInterstitial: return "rewarded interstitial";
        case AdKind::Banner: return "banner";
        case AdKind::MRec: return "medium rectangle";
        case AdKind::AppOpen: return "app-open";
    }
    return "unknown";
}

LocalAdNetwork::LocalAdNetwork(World& world, Options options)
    : world_(world), options_(std::move(options)), overlay_(world), country_(LocaleCountry())
{
    pending_.reserve(16);
    delivering_.reserve(16);
}

LocalAdNetwork::~LocalAdNetwork()
{
    // An ad that is still up when the game ends leaves the application paused otherwise.
    if (showing_.active) Application::SetPaused(false);
}

bool LocalAdNetwork::IsUnitId(const std::string& unitId)
{
    if (unitId.size() != 16) return false;
    for (char c : unitId)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

double LocalAdNetwork::Now() const
{
    return world_.clock().Now();
}

void LocalAdNetwork::Queue(AdKind kind, EventType type, const std::string& unitId, AdInfo info, AdError error,
                           double delay)
{
    // Even with no delay the event waits for Poll, so handlers do not run inside the call that
    // caused them.
    pending_.push_back(Pending{.due = Now() + delay,
                               .kind = kind,
                               .type = type,
                               .unitId = unitId,
                               .info = std::move(info),
                               .error = std::move(error)});
}

void LocalAdNetwork::Initialize()
{
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Queue(AdKind::Interstitial, EventType::Initialized, {});
}

void LocalAdNetwork::Load(AdKind kind, const std::string& unitId)
{
    KindState& state = script_[Index(kind)];
    // One load per kind at a time, whatever the unit; a full-screen ad that is ready also has to
    // be shown before the next load.
    if (state.loading || !state.readyUnit.empty()) return;
    state.loading = true;
    LoadOutcome outcome;
    // The scripted outcome is used up even when the load then fails for its id or for lack of
    // initialisation.
    if (!state.loads.empty()) {
        outcome = std::move(state.loads.front());
        state.loads.pop_front();
    }
    const double delay = outcome.seconds >= 0.0 ? outcome.seconds : options_.loadSeconds;
    // The result is decided now and only reported after the delay, so a load made before
    // initialisation fails even if the service is ready by then.
    if (!initialized_) {
        Queue(kind, EventType::LoadFailed, unitId, {},
              {"SDK_NOT_INITIALIZED", "the service is not initialised"}, delay);
    } else if (!IsUnitId(unitId)) {
        Queue(kind, EventType::LoadFailed, unitId, {}, {"INVALID_AD_UNIT_ID", "no such ad unit"}, delay);
    } else if (!outcome.fill) {
        Queue(kind, EventType::LoadFailed, unitId, {}, {outcome.errorCode, "no ad to show"}, delay);
    } else {
        Queue(kind, EventType::Loaded, unitId,
              AdInfo{.adUnitIdentifier = unitId, .networkName = options_.networkName, .placement = {}}, {},
              delay);
    }
}

bool LocalAdNetwork::IsReady(AdKind kind, const std::string& unitId) const
{
    const std::string& ready = script_[Index(kind)].readyUnit;
    return !ready.empty() && ready == unitId;
}

void LocalAdNetwork::Show(AdKind kind, const std::string& unitId, const std::string& placement)
{
    KindState& state = script_[Index(kind)];
    AdInfo info{.adUnitIdentifier = unitId, .networkName = options_.networkName, .placement = placement};
    // Leaves readyUnit alone, so an ad loaded for this kind can still be shown later.
    if (showing_.active) {
        Queue(kind, EventType::DisplayFailed, unitId, info, {"AD_ALREADY_SHOWING", "another ad is showing"});
        return;
    }
    if (!IsReady(kind, unitId)) {
        Queue(kind, EventType::DisplayFailed, unitId, info, {"AD_NOT_READY", "no ad is loaded"});
        return;
    }
    state.readyUnit.clear();  // a shown ad is used up
    ShowOutcome outcome;
    if (!state.shows.empty()) {
        outcome = state.shows.front();
        state.shows.pop_front();
    }
    if (outcome.displayFails) {
        Queue(kind, EventType::DisplayFailed, unitId, info,
              {"AD_DISPLAY_FAILED", "the ad could not be shown"});
        return;
    }
    // A fresh Showing resets rewarded and puts shownSeconds back to -1, which makes the first step
    // draw the countdown.
    showing_ = Showing{
        .active = true, .kind = kind, .unitId = unitId, .info = info, .outcome = outcome, .started = Now()};
    // Drops a press made while no ad was up; it would otherwise count against this one.
    closeRequested_ = false;
    overlay_.ShowFullScreen(
        Title(kind), [this] { PressClose(); },
        [this] { Queue(showing_.kind, EventType::Clicked, showing_.unitId, showing_.info); });
    Queue(kind, EventType::Displayed, unitId, info);
    AdInfo paid = info;
    paid.revenue = outcome.revenue;
    Queue(kind, EventType::Revenue, unitId, paid);
    if (outcome.click) Queue(kind, EventType::Clicked, unitId, info);
    // Draws the first countdown without waiting for Poll. It comes after Displayed is queued,
    // since a script with closeAfterSeconds 0 closes the ad right here and Hidden must follow
    // Displayed.
    StepShowing();
}

void LocalAdNetwork::PressClose()
{
    closeRequested_ = true;
}

void LocalAdNetwork::StepShowing()
{
    if (!showing_.active) return;
    const double elapsed = Now() - showing_.started;
    const double countdown = options_.countdownSeconds;
    const bool rewardedKind = IsRewardedKind(showing_.kind);
    // Settled before closing is considered, so an ad that closes in the step where the countdown
    // ends still pays. The flag keeps the reward to one per showing.
    if (rewardedKind && !showing_.rewarded && elapsed >= countdown) {
        showing_.rewarded = true;
        if (!showing_.outcome.rewardAfterHidden)
            Queue(showing_.kind, EventType::Reward, showing_.unitId, showing_.info);
    }
    const bool closable = rewardedKind || elapsed >= countdown;
    // Rounded up so that 0 appears only at the end: 5 s with 2.3 elapsed shows 3.
    const int seconds = elapsed >= countdown ? 0 : static_cast<int>(std::ceil(countdown - elapsed));
    // For the kinds that wait, this test also catches the moment closable turns true, because
    // seconds drops to 0 exactly then.
    if (seconds != showing_.shownSeconds) {
        showing_.shownSeconds = seconds;
        overlay_.SetCountdown(rewardedKind ? "Reward in" : "Close in", seconds, closable);
    }
    bool close = closeRequested_ && closable;
    // A scripted time overrides both the button and the viewer: 2 s on a rewarded ad with a 5 s
    // countdown closes it unpaid.
    if (showing_.outcome.closeAfterSeconds >= 0.0) {
        close = elapsed >= showing_.outcome.closeAfterSeconds;
    } else if (options_.viewer == Viewer::WatchesToEnd) {
        close = close || elapsed >= countdown;
    }
    // A press counts for one step only; one made too early is forgotten and does not close the ad
    // later.
    closeRequested_ = false;
    if (close) Close();
}

void LocalAdNetwork::Close()
{
    overlay_.HideFullScreen();
    Queue(showing_.kind, EventType::Hidden, showing_.unitId, showing_.info);
    if (showing_.rewarded && showing_.outcome.rewardAfterHidden)
        Queue(showing_.kind, EventType::Reward, showing_.unitId, showing_.info);
    showing_.active = false;
}

void LocalAdNetwork::CreateBanner(AdKind kind, const std::string& unitId)
{
    KindState& state = script_[Index(kind)];
    if (state.bannerCreated) return;
    // Stays set when the load fails, so another attempt has to go through Load.
    state.bannerCreated = true;
    Load(kind, unitId);
}

void LocalAdNetwork::ShowBanner(AdKind kind, const std::string& unitId)
{
    KindState& state = script_[Index(kind)];
    if (!state.bannerCreated || state.bannerVisible) return;
    state.bannerVisible = true;
    // Loading and showing can happen in either order, and whichever comes second pays: here the
    // banner was loaded first, in Deliver it was visible first.
    if (state.bannerLoaded) PayBanner(kind, unitId);
    RefreshBanner();
}

// A banner earns each time it comes on screen loaded.
void LocalAdNetwork::PayBanner(AdKind kind, const std::string& unitId)
{
    KindState& state = script_[Index(kind)];
    ShowOutcome outcome;
    outcome.revenue = 0.0005;
    // A scripted outcome replaces the whole default and only its revenue is used; left unset, that
    // is the 0.01 of ShowOutcome, not 0.0005.
    if (!state.shows.empty()) {
        outcome = state.shows.front();
        state.shows.pop_front();
    }
    Queue(kind, EventType::Revenue, unitId,
          AdInfo{.adUnitIdentifier = unitId,
                 .networkName = options_.networkName,
                 .placement = {},
                 .revenue = outcome.revenue});
}

void LocalAdNetwork::HideBanner(AdKind kind, const std::string&)
{
    script_[Index(kind)].bannerVisible = false;
    RefreshBanner();
}

void LocalAdNetwork::RefreshBanner()
{
    // Both banner kinds share one place in the overlay, which stays visible while either is loaded
    // and shown.
    bool visible = false;
    for (AdKind kind : {AdKind::Banner, AdKind::MRec}) {
        const KindState& state = script_[Index(kind)];
        visible = visible || (state.bannerLoaded && state.bannerVisible);
    }
    if (visible != overlay_.isBannerShowing()) overlay_.SetBannerVisible(visible);
}

void LocalAdNetwork::ShowMediationDebugger()
{
    for (int i = 0; i < kAdKindCount; ++i) {
        const KindState& state = script_[i];
        const char* status = !state.readyUnit.empty() ? "ready" : state.loading ? "loading" : "none";
        Log::Info(std::string("Mediation debugger: ") + ToString(static_cast<AdKind>(i)) + ": " + status);
    }
}

void LocalAdNetwork::Poll()
{
    // Runs first, so a Hidden or Reward it queues goes out in this same Poll.
    StepShowing();
    if (pending_.empty()) return;
    const double now = Now();
    // A separate list, because handlers may call Load or Show and grow pending_ while events are
    // going out. A handler must not call Poll itself, which could clear the list being walked.
    delivering_.clear();
    // Events queued by the handlers below wait for a later frame; due ones keep their order.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            delivering_.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& event : delivering_) Deliver(event);
    delivering_.clear();
}

void LocalAdNetwork::Deliver(const Pending& event)
{
    // State changes before the signals are raised, so a handler can act on it: a loadFailed
    // handler may call Load at once because loading is already false.
    KindState& state = script_[Index(event.kind)];
    AdEvents& signals = events(event.kind);
    switch (event.type) {
        case EventType::Initialized:
            initialized_ = true;
            initializing_ = false;
            initialized.Invoke();
            break;
        case EventType::Loaded:
            state.loading = false;
            if (event.kind == AdKind::Banner || event.kind == AdKind::MRec) {
                state.bannerLoaded = true;
                if (state.bannerVisible) PayBanner(event.kind, event.unitId);
                RefreshBanner();
            } else {
                state.readyUnit = event.unitId;
            }
            signals.loaded.Invoke(event.unitId, event.info);
            break;
        case EventType::LoadFailed:
            state.loading = false;
            signals.loadFailed.Invoke(event.unitId, event.error);
            break;
        case EventType::DisplayFailed: signals.displayFailed.Invoke(event.unitId, event.error); break;
        case EventType::Displayed:
            // The pause begins with this event rather than in Show, and Hidden lifts it before its
            // handlers run.
            Application::SetPaused(true);
            signals.displayed.Invoke(event.unitId, event.info);
            break;
        case EventType::Hidden:
            Application::SetPaused(false);
            signals.hidden.Invoke(event.unitId, event.info);
            break;
        case EventType::Clicked: signals.clicked.Invoke(event.unitId, event.info); break;
        case EventType::Revenue: signals.revenuePaid.Invoke(event.unitId, event.info); break;
        case EventType::Reward: signals.rewardReceived.Invoke(event.unitId, event.info); break;
    }
}

}  // namespace engine::services
