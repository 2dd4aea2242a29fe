/*
 * Taps a skill button through simulated touch input and follows one use from the tap to its end
 * and its cooldown. An allowed tap sends an analytics event, calls the use callback and starts two
 * independent clocks: the use runs on real time, the cooldown on scaled game time. The callbacks
 * write words into one journal, so the tests can check their order as well as their number. The
 * last test puts a rewarded advertisement between the tap and the use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/Scripts/Combat/SkillCallerTavrin.h"
#include "game/Scripts/Combat/Timer.h"
#include "game/Scripts/Services/AdsFixture.h"

namespace {

// Stands in for the analytics service and keeps event names only. It writes into the fixture's
// vector, because the service object itself is handed over to the world and cannot be asked later.
class EventNames : public engine::services::Analytics {
public:
    explicit EventNames(std::vector<std::string>& names) : names_(names) {}
    void LogEvent(const std::string& name, std::span<const engine::services::AnalyticsParameter>) override
    {
        if (name.starts_with("kelvorn")) names_.push_back(name);  // the game's own, not the ad reports
    }
    // The id is delivered inside the call, so nothing that waits for it depends on frames being
    // run.
    void RequestInstanceId(std::function<void(const std::string&)> done) override { done("test"); }
    void Poll() override {}

private:
    std::vector<std::string>& names_;
};

// A skill button in the middle of a 1080 x 1920 canvas, with its cooldown overlay (a radial fill and
// a seconds counter), tapped through the event system. Uses last 4 s, cooldowns 10 s.
class SkillCallerTavrinTest : public tavrin::test::AdsFixture {
protected:
    SkillCallerTavrinTest()
    {
        engine::Screen::Reset();
        engine::services::Services::Of(world()).SetAnalytics(std::make_unique<EventNames>(events));
        auto& root = world().CreateGameObjectWith<engine::ui::RectTransform>("Canvas");
        root.AddComponent<engine::ui::Canvas>();
        auto& button = world().CreateGameObjectWith<engine::ui::RectTransform>("Skill", &root.transform());
        static_cast<engine::ui::RectTransform&>(button.transform()).SetSizeDelta({200.f, 200.f});
        button.AddComponent<engine::ui::Image>();
        button.AddComponent<engine::ui::Button>();
        button.SetActive(false);  // the template's values go in before its creation step
        auto& overlay =
            world().CreateGameObjectWith<engine::ui::RectTransform>("Reload", &button.transform());
        fill = &overlay.AddComponent<engine::ui::Image>();
        fill->SetType(engine::ui::Image::Type::Filled);
        // The overlay lies on top of the button. If it took the touch, a tap during the cooldown
        // would not reach the skill, and the test of an ignored tap would pass for the wrong
        // reason.
        fill->SetRaycastTarget(false);
        auto& counter =
            world().CreateGameObjectWith<engine::ui::RectTransform>("Seconds", &overlay.transform());
        counterText = &counter.AddComponent<engine::ui::Text>();
        auto& timer = counter.AddComponent<Timer>();
        timer.SetType(TimerType::second);
        skill = &button.AddComponent<SkillCallerTavrin>();
        skill->reloadGroup = &overlay;
        skill->reloadProgress = fill;
        skill->timer = &timer;
        // All references are set by now, so the skill wakes with its overlay, fill and timer in
        // place.
        button.SetActive(true);
        skill->SetUp(4, 10, "scan_Hider")
            .OnUse([this] { journal.push_back("use"); })
            .OnEnd([this] { journal.push_back("end"); })
            .OnCooledDown([this] { journal.push_back("cooled"); })
            .CanUse([this] { return canUse; });
        // One frame runs before any tap, so that the new objects have been through their first
        // update.
        headless.Step();
    }
    ~SkillCallerTavrinTest() override { engine::Screen::Reset(); }

    // Press and release fall in separate frames so that the input system sees both, and one more
    // frame follows. The point is the middle of the canvas, inside the 200 x 200 button. These
    // frames also move the clocks on a little.
    void Tap()
    {
        const engine::Vector2 centre{540.f, 960.f};
        engine::Input::TouchDown(0, centre);
        headless.Step();
        engine::Input::TouchUp(0, centre);
        headless.Step();
        headless.Step();
    }
    bool OverlayShown() const { return skill->reloadGroup->activeSelf(); }

    std::vector<std::string> events;
    std::vector<std::string> journal;
    SkillCallerTavrin* skill = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Text* counterText = nullptr;
    bool canUse = true;
};

TEST_F(SkillCallerTavrinTest, AUseCoolsDownOnGameTimeAndEndsOnRealTime)
{
    EXPECT_FALSE(OverlayShown());
    Tap();
    EXPECT_EQ(journal, (std::vector<std::string>{"use"}));
    EXPECT_EQ(events, (std::vector<std::string>{"kelvorn_level_0_use_scan_Hider"}));
    EXPECT_TRUE(skill->IsReloading());
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(counterText->text(), "10");

    // Half speed: the fill drains over 20 real seconds, the use still ends after 4.
    engine::Time::SetTimeScale(0.5f);
    headless.StepSeconds(5.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "end"}));
    // The 5 s plus about 0.1 s for the tap's frames count half: 5.1 * 0.5 = 2.55 of 10 s are gone,
    // which leaves a fill of about 0.745. The tolerance covers the frame rounding.
    EXPECT_NEAR(fill->fillAmount(), 1.f - 5.1f * 0.5f / 10.f, 0.03f);

    Tap();  // during the cooldown: nothing, not even the event
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(journal.size(), 2u);

    // Another 15 real seconds bring the total to 20, which at half speed is the full 10 s of game
    // time.
    headless.StepSeconds(15.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "end", "cooled"}));
    EXPECT_FALSE(skill->IsReloading());
    EXPECT_FALSE(OverlayShown());
    engine::Time::SetTimeScale(1.f);

    // With timeUse longer than the cooldown the button is ready before the use has ended.
    skill->SetUp(12, 3, "weapon");
    // SetUp changed the times and the name only. The callbacks given in the constructor stay in
    // place, which the entries below rely on.
    journal.clear();
    Tap();
    headless.StepSeconds(3.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "cooled"}));
    Tap();
    // This reaches about 12.5 s after the first of the two taps. The first use ends at 12 s
    // although a second one has started since, and the second cooldown is over at about 6.5 s. The
    // end of the second use would come only after 15 s, hence a single "end".
    headless.StepSeconds(9.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "cooled", "use", "cooled", "end"}));
}

TEST_F(SkillCallerTavrinTest, NoPredicateOrARefusalDoesNothing)
{
    canUse = false;
    Tap();
    // An empty predicate refuses the use; it does not mean that the use is always allowed.
    skill->CanUse({});
    Tap();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(skill->IsReloading());
}

TEST_F(SkillCallerTavrinTest, StopReloadDropsTheCooldownAndCancelUseEndsDropsTheEnd)
{
    Tap();
    skill->StopReload();
    EXPECT_FALSE(skill->IsReloading());
    EXPECT_FALSE(OverlayShown());
    // Eleven seconds outlast both the 4 s use and the 10 s cooldown, so a call missing from the
    // journal was dropped and is not merely late.
    headless.StepSeconds(11.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "end"})) << "no cooled-down call for that use";

    journal.clear();
    // This tap works straight away because StopReload left the skill ready.
    Tap();
    skill->CancelUseEnds();
    headless.StepSeconds(11.0);
    EXPECT_EQ(journal, (std::vector<std::string>{"use", "cooled"}));

    // A reload shown for a picked-up weapon calls its own finish.
    int weaponOver = 0;
    // The finish passed here belongs to this reload alone, and its 8 s replace the 10 s from
    // SetUp. The checks at 7.5 s and 8.5 s enclose the moment it is due.
    skill->Reload(8, [&weaponOver] { ++weaponOver; });
    headless.StepSeconds(7.5);
    EXPECT_EQ(weaponOver, 0);
    headless.StepSeconds(1.0);
    EXPECT_EQ(weaponOver, 1);
}

TEST_F(SkillCallerTavrinTest, TheAdvertisementPaysForTheUse)
{
    // From here on a tap shows a rewarded advertisement first, and the use waits for its outcome.
    StartAds(TypeAdsMax::Reward);
    // Closed early: the reward is forfeit, so the event is sent and nothing starts.
    network->ScriptShow(AdKind::Rewarded, {.closeAfterSeconds = 1.0});
    Tap();
    // Long enough for the early close at 1 s and for a whole 4 s use after it, so a use started by
    // mistake would have left its entries in the journal.
    headless.StepSeconds(7.0);
    EXPECT_EQ(events, (std::vector<std::string>{"kelvorn_level_0_use_scan_Hider"}));
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(skill->IsReloading());

    Tap();
    headless.StepSeconds(5.5);
    // There is no "end" yet although 5.5 s have passed since the tap. The 4 s of the use are
    // counted from the reward, not from the tap.
    EXPECT_EQ(journal, (std::vector<std::string>{"use"}));
    EXPECT_TRUE(skill->IsReloading());
}

}  // namespace
