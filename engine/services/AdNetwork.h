#pragma once

#include <string>

#include "engine/core/Signal.h"
#include "engine/math/Math.h"

namespace engine::services {

// The kinds of advertisement a mediation service offers.
enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner, MRec, AppOpen };
inline constexpr int kAdKindCount = 6;
const char* ToString(AdKind kind);

// What the service tells about an ad it loaded, showed or was paid for.
struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;  // US dollars; set for revenue-paid events
};

struct AdError {
    std::string code;  // the error code's name, e.g. "NO_FILL"
    std::string message;
};

// The events of one kind of ad. All of them are raised on the main thread, from the frame start.
struct AdEvents {
    Signal<const std::string&, const AdInfo&> loaded;          // unit id, ad
    Signal<const std::string&, const AdError&> loadFailed;     // unit id, error
    Signal<const std::string&, const AdError&> displayFailed;  // unit id, error
    Signal<const std::string&, const AdInfo&> displayed;       // unit id, ad
    Signal<const std::string&, const AdInfo&> hidden;          // unit id, ad
    Signal<const std::string&, const AdInfo&> clicked;         // unit id, ad
    Signal<const std::string&, const AdInfo&> revenuePaid;     // unit id, ad (revenue set)
    Signal<const std::string&, const AdInfo&> rewardReceived;  // unit id, ad (rewarded only)
};

// An ad-mediation service. Loads and shows run asynchronously: every outcome comes back as an event
// on a later frame, never from inside the call. Unit ids and the SDK key are secrets: no service
// logs them.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    Signal<> initialized;
    AdEvents& events(AdKind kind) { return events_[static_cast<int>(kind)]; }

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& userId) = 0;
    // Raises `initialized` on a later frame.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void Load(AdKind kind, const std::string& unitId) = 0;
    virtual bool IsReady(AdKind kind, const std::string& unitId) const = 0;
    // Shows a ready full-screen ad (interstitial, rewarded, rewarded interstitial, app-open).
    virtual void Show(AdKind kind, const std::string& unitId, const std::string& placement) = 0;

    // Banners and medium rectangles, at the bottom centre of the screen.
    virtual void CreateBanner(AdKind kind, const std::string& unitId) = 0;
    virtual void SetBannerBackgroundColor(AdKind kind, const std::string& unitId, Color color) = 0;
    virtual void ShowBanner(AdKind kind, const std::string& unitId) = 0;
    virtual void HideBanner(AdKind kind, const std::string& unitId) = 0;

    // The country of the device, two upper-case letters.
    virtual std::string countryCode() const = 0;
    virtual void ShowMediationDebugger() = 0;

    // Called once per frame on the main thread: delivers the events that are due.
    virtual void Poll() = 0;

private:
    AdEvents events_[kAdKindCount];
};

}  // namespace engine::services
