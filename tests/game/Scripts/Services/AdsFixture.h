#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/Services.h"
#include "game/Scripts/Services/MaxMediationController.h"
#include "support/HeadlessWorld.h"

namespace tavrin::test {

// A headless world with the ad controller on a scripted local network (loads take 0.5 s, ads 5 s,
// the viewer watches to the end). Counts what the network shows and records the frame of every
// hidden and display-failed event.
class AdsFixture : public ::testing::Test {
protected:
    using AdKind = engine::services::AdKind;
    using LocalAdNetwork = engine::services::LocalAdNetwork;

    AdsFixture()
    {
        LocalAdNetwork::Options options;
        options.loadSeconds = 0.5;
        options.countdownSeconds = 5.0;
        options.viewer = LocalAdNetwork::Viewer::WatchesToEnd;
        auto owned = std::make_unique<LocalAdNetwork>(world(), options);
        network = owned.get();
        engine::services::Services::Of(world()).SetAds(std::move(owned));
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen}) {
            auto& events = network->events(kind);
            const int index = static_cast<int>(kind);
            events.displayed.Add(
                [this, index](const std::string&, const engine::services::AdInfo&) { ++displayed[index]; });
            events.hidden.Add([this](const std::string&, const engine::services::AdInfo&) {
                lastEventFrame = engine::Time::frameCount();
            });
            events.displayFailed.Add([this](const std::string&, const engine::services::AdError&) {
                lastEventFrame = engine::Time::frameCount();
            });
        }
    }
    ~AdsFixture() override { engine::Application::SetPaused(false); }

    engine::World& world() { return headless.world(); }

    // Adds the controller and steps until the service has started and the first loads are in.
    MaxMediationController& StartAds(TypeAdsMax kinds, bool turnOffAds = false)
    {
        ads = &headless.Create("MaxMediationController").AddComponent<MaxMediationController>();
        ads->TypeAdsUse = kinds;
        ads->TurnOffAds = turnOffAds;
        EXPECT_TRUE(headless.StepUntil([this] { return network->IsInitialized(); }, 10));
        headless.StepSeconds(0.6);
        return *ads;
    }
    int Displayed(AdKind kind) const { return displayed[static_cast<int>(kind)]; }

    HeadlessWorld headless;
    LocalAdNetwork* network = nullptr;
    MaxMediationController* ads = nullptr;
    int displayed[engine::services::kAdKindCount] = {};
    int64_t lastEventFrame = -1;
};

}  // namespace tavrin::test
