/*
 * Plays ads through LocalAdNetwork in a headless world and checks which events arrive, in which
 * order, and how they interleave with the application's pause changes. Load and Show only start
 * things; the results arrive in later Poll calls, so the tests step frames and then compare the
 * list of noted lines. Outcomes are set beforehand with ScriptLoad and ScriptShow, and the viewer
 * option decides whether a full-screen ad is watched by itself or waits for taps on the overlay.
 * The pause state belongs to the whole process, which is why the fixture puts it back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "support/UiFixture.h"

namespace {

using engine::services::AdError;
using engine::services::AdInfo;
using engine::services::AdKind;
using engine::services::LocalAdNetwork;

constexpr const char* kUnit = "0123456789abcdef";

// Records every event of the network as "<kind>:<event>" lines, with the pause changes in between.
class AdNetworkFixture : public tavrin::test::UiFixture {
protected:
    // Has to run first in a test, since the viewer is fixed when the network is built. Banner is
    // not among the kinds recorded here, so the banner test adds its own handler.
    void Make(LocalAdNetwork::Viewer viewer)
    {
        LocalAdNetwork::Options options;
        options.loadSeconds = 0.5;
        options.countdownSeconds = 5.0;
        options.viewer = viewer;
        network = std::make_unique<LocalAdNetwork>(world(), options);
        for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::AppOpen, AdKind::MRec}) {
            const std::string name = engine::services::ToString(kind);
            // Inside the loop this name hides the fixture's list of the same name. The handlers
            // are not affected, as they write to the list through Note.
            auto& events = network->events(kind);
            // The handlers copy the name because the local string ends with this pass of the loop,
            // while they stay registered with the network.
            events.loaded.Add([this, name](const std::string&, const AdInfo&) { Note(name + ":loaded"); });
            events.loadFailed.Add(
                [this, name](const std::string&, const AdError& e) { Note(name + ":loadFailed " + e.code); });
            events.displayFailed.Add([this, name](const std::string&, const AdError& e) {
                Note(name + ":displayFailed " + e.code);
            });
            events.displayed.Add(
                [this, name](const std::string&, const AdInfo&) { Note(name + ":displayed"); });
            events.hidden.Add([this, name](const std::string&, const AdInfo&) { Note(name + ":hidden"); });
            events.clicked.Add([this, name](const std::string&, const AdInfo&) { Note(name + ":clicked"); });
            events.rewardReceived.Add(
                [this, name](const std::string&, const AdInfo&) { Note(name + ":reward"); });
            // to_string writes six decimals and the cut keeps five characters: 0.02 becomes
            // "0.020000" and then "0.020".
            events.revenuePaid.Add([this, name](const std::string&, const AdInfo& info) {
                Note(name + ":revenue " + std::to_string(info.revenue).substr(0, 5) + " " + info.placement);
            });
        }
        pause = engine::Application::pauseChanged().Add(
            [this](bool paused) { Note(paused ? "app:paused" : "app:resumed"); });
        // The handlers are added before this call, so an event raised during start-up would be
        // noted too.
        network->Initialize();
        Poll();
    }
    ~AdNetworkFixture() override
    {
        // The order matters. The pause handler captures this fixture, so it is removed before
        // anything below can change the pause state. The network goes next, while the world it was
        // built on still exists in the base class. The flag is cleared last, so that a test that
        // ended in the middle of an ad does not leave the next one paused.
        engine::Application::pauseChanged().Remove(pause);
        network.reset();
        engine::Application::SetPaused(false);
    }

    void Note(std::string line) { events.push_back(std::move(line)); }
    // One frame: the world steps, then the network delivers what is due (as the services do).
    void Poll(double seconds = 1.0 / 60.0)
    {
        // The world moves first, so the network's Poll sees the time of the new frame.
        headless.Step(1, seconds);
        network->Poll();
    }
    void PollFor(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 1.0 / 60.0) Poll();
    }
    // 0.6 s against the load time of 0.5 s leaves about six frames to spare, so the ad is ready on
    // return unless a failure was scripted.
    void LoadNow(AdKind kind, const std::string& unit = kUnit)
    {
        network->Load(kind, unit);
        PollFor(0.6);
    }

    std::unique_ptr<LocalAdNetwork> network;
    std::vector<std::string> events;
    uint64_t pause = 0;
};

TEST_F(AdNetworkFixture, LoadsFillOnlyRealUnitsAfterTheLoadTime)
{
    Make(LocalAdNetwork::Viewer::WatchesToEnd);
    // The script is set before the Load it is meant for. The three loads then end in three ways: a
    // scripted refusal, a refusal for the empty unit, and a fill.
    network->ScriptLoad(AdKind::Interstitial, {.fill = false, .errorCode = "NO_FILL"});
    network->Load(AdKind::Interstitial, kUnit);
    network->Load(AdKind::MRec, "");
    network->Load(AdKind::AppOpen, kUnit);
    EXPECT_TRUE(events.empty()) << "nothing arrives from inside the call";
    // 0.4 s stays short of the load time of 0.5 s. The 0.2 s further down bring the total to 0.6 s
    // and past it.
    PollFor(0.4);
    EXPECT_TRUE(events.empty()) << "the load takes its time";
    PollFor(0.2);
    // Results come in the order of the Load calls, and the refusals take the load time as well,
    // even the one for an empty unit.
    EXPECT_EQ(events, (std::vector<std::string>{"interstitial:loadFailed NO_FILL",
                                                "medium rectangle:loadFailed INVALID_AD_UNIT_ID",
                                                "app-open:loaded"}));
    EXPECT_FALSE(network->IsReady(AdKind::Interstitial, kUnit));
    EXPECT_TRUE(network->IsReady(AdKind::AppOpen, kUnit));
    EXPECT_FALSE(network->IsReady(AdKind::AppOpen, "fedcba9876543210")) << "ready for its own unit only";
}

TEST_F(AdNetworkFixture, ShowingAnAdThatIsNotReadyOrFailsIsADisplayFailure)
{
    Make(LocalAdNetwork::Viewer::WatchesToEnd);
    // Nothing is loaded yet, so this is the "not ready" case. Whatever it notes is cleared below,
    // and the checks look at the second, scripted failure. It must not get in the way of the load
    // that follows.
    network->Show(AdKind::Interstitial, kUnit, "win");
    LoadNow(AdKind::Interstitial);
    network->ScriptShow(AdKind::Interstitial, {.displayFails = true});
    events.clear();
    network->Show(AdKind::Interstitial, kUnit, "win");
    Poll();
    // There is no pause line in the list: an ad that fails to display never stops the game.
    EXPECT_EQ(events, std::vector<std::string>{"interstitial:displayFailed AD_DISPLAY_FAILED"});
    EXPECT_FALSE(network->IsReady(AdKind::Interstitial, kUnit)) << "a failed ad is used up";
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_FALSE(network->overlay().isFullScreenShowing());
}

struct RewardCase {
    const char* name;
    LocalAdNetwork::ShowOutcome outcome;
    std::vector<std::string> expected;
};

// Joins the recording fixture with a test parameter, so each outcome runs in a world and network
// of its own.
class RewardOrder : public AdNetworkFixture, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardOrder, EventsAroundTheAd)
{
    Make(LocalAdNetwork::Viewer::WatchesToEnd);
    LoadNow(AdKind::Rewarded);
    network->ScriptShow(AdKind::Rewarded, GetParam().outcome);
    // Drops the line from loading, so the expected lists begin with the show.
    events.clear();
    network->Show(AdKind::Rewarded, kUnit, "revive");
    // Six seconds outlast the countdown of five, so an ad watched to its end has closed by itself.
    PollFor(6.0);
    EXPECT_EQ(events, GetParam().expected);
    EXPECT_FALSE(network->isShowing());
    EXPECT_FALSE(engine::Application::isPaused());
}

// In all rows the game pauses before the ad counts as displayed and resumes before it counts as
// hidden, with the revenue right after the display. What differs is the reward: it comes before
// the close, after it when reported late, or not at all when the ad closes after 2 s of a 5 s
// countdown. A click adds its own line and does not cost the reward.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardOrder,
    ::testing::Values(RewardCase{"watched",
                                 {.revenue = 0.02},
                                 {"app:paused", "rewarded:displayed", "rewarded:revenue 0.020 revive",
                                  "rewarded:reward", "app:resumed", "rewarded:hidden"}},
                      RewardCase{"reward_reported_after_hidden",
                                 {.rewardAfterHidden = true, .revenue = 0.02},
                                 {"app:paused", "rewarded:displayed", "rewarded:revenue 0.020 revive",
                                  "app:resumed", "rewarded:hidden", "rewarded:reward"}},
                      RewardCase{"closed_early",
                                 {.closeAfterSeconds = 2.0, .revenue = 0.02},
                                 {"app:paused", "rewarded:displayed", "rewarded:revenue 0.020 revive",
                                  "app:resumed", "rewarded:hidden"}},
                      RewardCase{"clicked",
                                 {.click = true, .revenue = 0.02},
                                 {"app:paused", "rewarded:displayed", "rewarded:revenue 0.020 revive",
                                  "rewarded:clicked", "rewarded:reward", "app:resumed", "rewarded:hidden"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdNetworkFixture, ThePersonClosesTheOverlayWithItsButtonOnceTheCountdownEnds)
{
    Make(LocalAdNetwork::Viewer::Person);
    auto& game = MakeCanvas("Game");
    // Fills the game's canvas and writes pointer events that reach it to the journal, so a tap
    // that gets through the overlay leaves a trace.
    Panel("Below", game.transform(), {0.f, 0.f}, {1080.f, 1920.f})
        .gameObject()
        .AddComponent<tavrin::test::PointerRecorder>(journal);
    LoadNow(AdKind::Interstitial);
    events.clear();
    network->Show(AdKind::Interstitial, kUnit, "lose");
    // One frame is enough for the overlay to come up and the game to pause.
    Poll();
    ASSERT_TRUE(network->overlay().isFullScreenShowing());
    EXPECT_TRUE(engine::Application::isPaused());
    EXPECT_FALSE(network->overlay().closeButton()->activeSelf()) << "no close before the countdown ends";
    // A tap meant for the game below lands on the overlay's backdrop.
    Tap(Center({0.f, -900.f}));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    // The countdown has to go on while the application is paused, or the close button would never
    // appear.
    PollFor(5.0);
    ASSERT_TRUE(network->overlay().closeButton()->activeSelf());
    EXPECT_TRUE(network->isShowing()) << "the person has not closed it yet";
    // The tap position is taken from the button's own rectangle, so the test does not depend on
    // where the overlay places it.
    auto& close = static_cast<engine::ui::RectTransform&>(network->overlay().closeButton()->transform());
    Tap(close.screenRect().center());
    // The tap only asks for the close; this frame gives the network the chance to deliver the
    // hidden event.
    Poll();
    EXPECT_FALSE(network->overlay().isFullScreenShowing());
    EXPECT_EQ(events.back(), "interstitial:hidden");
    EXPECT_FALSE(engine::Application::isPaused());
}

TEST_F(AdNetworkFixture, BannersShowLoadedAndPayEachTimeTheyComeOnScreen)
{
    Make(LocalAdNetwork::Viewer::Person);
    network->events(AdKind::Banner).revenuePaid.Add([this](const std::string&, const AdInfo&) {
        Note("banner:revenue");
    });
    network->CreateBanner(AdKind::Banner, kUnit);
    // Showing before the load is done is not lost. The wish is kept, and the banner appears once
    // the load completes, without a second call.
    network->ShowBanner(AdKind::Banner, kUnit);
    EXPECT_FALSE(network->overlay().isBannerShowing()) << "not loaded yet";
    PollFor(0.6);
    Poll();
    EXPECT_TRUE(network->overlay().isBannerShowing());
    network->HideBanner(AdKind::Banner, kUnit);
    EXPECT_FALSE(network->overlay().isBannerShowing());
    network->ShowBanner(AdKind::Banner, kUnit);
    Poll();
    // One payment for each of the two times on screen. The second comes a single frame after the
    // banner is shown again, with no new load in between.
    EXPECT_EQ(std::count(events.begin(), events.end(), "banner:revenue"), 2);
}

}  // namespace
