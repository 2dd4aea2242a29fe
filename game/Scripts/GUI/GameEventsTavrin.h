#pragma once

#include <functional>
#include <string>

// The calls the screens make into the services, each safe when the service is missing (a test world,
// a run without ads): analytics events, interstitials and the button sound.
class GameEventsTavrin {
public:
    // Records an analytics event without parameters.
    static void Send(const std::string& name);
    // With an ad controller: an interstitial at the placement, then done (also when none is shown).
    // Without one: done at once.
    static void AfterInterstitial(const std::string& placement, std::function<void()> done);
    // With an ad controller: a rewarded advertisement at the placement, then earned on success only.
    // Without one: earned at once.
    static void AfterRewarded(const std::string& placement, std::function<void()> earned);
    static void PlayButtonClick();
    // "market://details?id=" + the application's identifier, through the platform.
    static void OpenStorePage();
};
