/*
 * Pins down the order in which a screen's finish callback, activation, deactivation and hooks run
 * when it opens and closes, with and without a slide. The manager builds each screen on request
 * from a template registered through the fixture. Callbacks and enable/disable events go into one
 * shared journal, whose lines are compared as a whole, so a missing, extra or misplaced step fails
 * the test. Timed cases step the headless world short of or past the end of a slide. The later
 * tests use singleton screens and check when the instance is set and cleared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/DorskExtension/GUI/BaseGUISingleton.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "tests/game/DorskExtension/GUI/GUIFixture.h"

using namespace DorskExtension::GUI;
using Lines = std::vector<std::string>;

namespace {

class BaseGUITest : public tavrin::test::GUIFixture {
protected:
    // A closed screen of the manager, its creation noise cleared from the journal.
    BaseGUI& Screen(bool slide)
    {
        // The template has to be registered before GetGUI, which builds the screen from it.
        RegisterScreen(GUINamesTavrin::Win, {.slide = slide});
        BaseGUI* screen = MakeController().GetGUI(GUINamesTavrin::Win);
        journal.clear();
        return *screen;
    }

    // A finish that notes whether the screen was active when it ran.
    GUIAction Finish(BaseGUI& screen)
    {
        // The lambda holds a reference to the screen, so it must not outlive it. The active flag
        // is read when the finish runs, not when it is made.
        return [this, &screen] {
            journal.push_back(screen.gameObject().activeSelf() ? "finish(active)" : "finish(inactive)");
        };
    }
};

TEST_F(BaseGUITest, WithoutAnimationFinishRunsBeforeActivationAndBeforeDeactivation)
{
    BaseGUI& screen = Screen(false);
    screen.Open(nullptr, Finish(screen));
    EXPECT_EQ(journal, (Lines{"finish(inactive)", "enable"}));
    EXPECT_TRUE(screen.isOpenning);
    EXPECT_FALSE(screen.isAnimating);

    journal.clear();
    screen.Close(Finish(screen));
    EXPECT_EQ(journal, (Lines{"finish(active)", "disable"}));
    EXPECT_FALSE(screen.isOpenning);

    // Closing has no guard: a closed screen closes again and its finish still runs.
    journal.clear();
    screen.Close(Finish(screen));
    EXPECT_EQ(journal, (Lines{"finish(inactive)"}));
}

TEST_F(BaseGUITest, WithAnimationFinishRunsAfterTheSlideAndCloseDeactivatesFirst)
{
    BaseGUI& screen = Screen(true);
    screen.Open(nullptr, Finish(screen));
    EXPECT_EQ(journal, (Lines{"enable"}));
    EXPECT_TRUE(screen.isOpenning);
    EXPECT_TRUE(screen.isAnimating);
    // The slide lasts 0.5 s: at 0.4 s it is still running, and 0.2 s more brings it to 0.6 s, past
    // the end.
    headless.StepSeconds(0.4);
    EXPECT_EQ(journal, (Lines{"enable"}));
    headless.StepSeconds(0.2);
    EXPECT_EQ(journal, (Lines{"enable", "finish(active)"}));
    EXPECT_FALSE(screen.isAnimating);

    journal.clear();
    screen.Close(Finish(screen));
    EXPECT_FALSE(screen.isOpenning);
    EXPECT_TRUE(screen.isAnimating);
    headless.StepSeconds(0.4);
    EXPECT_TRUE(screen.gameObject().activeSelf());  // stays up while it slides out
    EXPECT_TRUE(journal.empty());
    headless.StepSeconds(0.2);
    // The reverse of the case without animation, where the finish still finds the screen active.
    EXPECT_EQ(journal, (Lines{"disable", "finish(inactive)"}));
    EXPECT_FALSE(screen.isAnimating);
}

TEST_F(BaseGUITest, EachMoveCancelsTheRunningOneAndItsFinish)
{
    BaseGUI& screen = Screen(true);
    int opened = 0;
    int closed = 0;

    // Closed during the slide-in: the open's finish never runs.
    screen.Open(nullptr, [&] { ++opened; });
    headless.StepSeconds(0.2);
    screen.Close([&] { ++closed; });
    // Long enough for the slide-out and for the cancelled open as well: had that survived, opened
    // would be 1.
    headless.StepSeconds(1.0);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(screen.gameObject().activeSelf());

    // Opened during the slide-out: the deactivation never comes.
    screen.Open(nullptr, [&] { ++opened; });
    headless.StepSeconds(0.6);
    screen.Close([&] { ++closed; });
    headless.StepSeconds(0.2);
    screen.Open(nullptr, [&] { ++opened; });
    headless.StepSeconds(1.0);
    // The first open was cancelled, the second and third ran to their ends, which makes 2. The
    // second close was cancelled, so closed keeps the 1 of the first.
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(screen.gameObject().activeSelf());
    EXPECT_TRUE(screen.isOpenning);
    EXPECT_FALSE(screen.isAnimating);
    // A closing screen takes no taps, so the open that interrupts it has to make the group
    // interactable again.
    EXPECT_TRUE(screen.canvasGroup().interactable());
}

TEST_F(BaseGUITest, ClosingANeverOpenedScreenSlidesItOutAndLeavesItInactive)
{
    RegisterScreen(GUINamesTavrin::Lose, {.slide = true});
    GUIController& controller = MakeController();
    // HideGUI builds a screen that is not cached yet, so this close starts on one that was never
    // shown.
    controller.HideGUI(GUINamesTavrin::Lose);
    BaseGUI* screen = controller.GetGUI(GUINamesTavrin::Lose);
    EXPECT_TRUE(screen->isAnimating);
    headless.StepSeconds(0.6);
    EXPECT_FALSE(screen->isAnimating);
    EXPECT_FALSE(screen->gameObject().activeSelf());
}

class SingletonScreen : public BaseGUISingleton<SingletonScreen> {
public:
    void SetUp() override { insDuringSetUp = Ins(); }
    // The value 1 is a marker and is never dereferenced. As it is not null, finding nullptr later
    // proves that SetUp ran and saw no instance.
    SingletonScreen* insDuringSetUp = reinterpret_cast<SingletonScreen*>(1);
};

TEST_F(BaseGUITest, SingletonScreenRegistersAfterItsSetUpAndClearsOnDestroy)
{
    RegisterTemplate("SingleGUI", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<SingletonScreen>();
    });
    GUIController& controller = MakeController();
    auto* screen = controller.GetGUI<SingletonScreen>("SingleGUI");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->insDuringSetUp, nullptr);
    EXPECT_EQ(SingletonScreen::Ins(), screen);
    engine::Object::Destroy(&screen->gameObject());
    // The destruction gets a frame to take effect before the instance is checked.
    headless.Step();
    EXPECT_EQ(SingletonScreen::Ins(), nullptr);
    // Destroyed behind the manager's back: a new one is made on the next request.
    auto* again = controller.GetGUI<SingletonScreen>("SingleGUI");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(SingletonScreen::Ins(), again);
    EXPECT_EQ(controller.listGuis().size(), 1u);
}

// A screen that adds its work only through the hooks; the base's steps run around them.
class HookedScreen : public BaseGUISingleton<HookedScreen> {
public:
    // Shared by the class and not owned. Note writes through it unchecked, so it must be set
    // before the screen is made and stay set until TearDown has run.
    static inline std::vector<std::string>* journal = nullptr;

protected:
    // The instance is registered after this hook, so Ins() must still be empty here.
    void SetUp() override { Note("SetUp", Ins() == nullptr); }
    void OnOpen(const GUIParams* params) override
    {
        // Null params are written as 0. The flag must already be true, although the screen is not
        // active yet.
        Note("OnOpen(" + std::to_string(params ? params->size() : 0) + ")", isOpenning);
    }
    void OnClose() override { Note("OnClose", !isOpenning); }
    // The instance is cleared after this hook, so a screen can still be reached through Ins()
    // while it tears down.
    void TearDown() override { Note("TearDown", Ins() == this); }

private:
    // The hook's name, and whether the base had done its part when the hook ran.
    void Note(const std::string& hook, bool baseDone)
    {
        journal->push_back(hook + (baseDone ? "" : " before the base") +
                           (gameObject().activeSelf() ? " (active)" : " (inactive)"));
    }
};

TEST_F(BaseGUITest, ScreensAddTheirWorkInHooksThatRunInsideTheBaseSteps)
{
    HookedScreen::journal = &journal;
    RegisterTemplate("HookedGUI", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::Canvas>();
        root.AddComponent<HookedScreen>();
    });
    GUIController& controller = MakeController();
    auto* screen = controller.GetGUI<HookedScreen>("HookedGUI");
    ASSERT_NE(screen, nullptr);
    const GUIParams params{1, std::string("two")};
    screen->Open(&params, nullptr);
    screen->Open(nullptr, nullptr);  // already open: ignored, hook and all
    screen->Close(nullptr);
    screen->Open(nullptr, nullptr);
    engine::Object::Destroy(&screen->gameObject());
    headless.Step();
    // The ignored second Open leaves no line, and TearDown finds the screen active because the
    // last Open left it up.
    EXPECT_EQ(journal, (Lines{"SetUp (active)", "OnOpen(2) (inactive)", "OnClose (active)",
                              "OnOpen(0) (inactive)", "TearDown (active)"}));
    EXPECT_EQ(HookedScreen::Ins(), nullptr);
    HookedScreen::journal = nullptr;
}

}  // namespace
