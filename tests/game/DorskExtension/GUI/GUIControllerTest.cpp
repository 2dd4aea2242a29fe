/*
 * Checks how the screen manager creates, caches, shows, hides and stacks screens. A request by
 * name builds the screen from its template the first time and returns the cached one afterwards;
 * failed requests leave nothing in the cache. The tests watch this from several sides: the
 * manager's log lines, its child transforms, the journal of activations, and the clicks that
 * simulated taps produce. Stacking is checked both in the canvases' sort order and in the order of
 * the manager's children, which have to agree.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "tests/game/DorskExtension/GUI/GUIFixture.h"

using namespace DorskExtension::GUI;
using engine::Vector2;
using Lines = std::vector<std::string>;

namespace {

class GUIControllerTest : public tavrin::test::GUIFixture {
protected:
    // The middle of the 1080 x 1920 reference screen: 1080 / 2 and 1920 / 2. The test screens fill
    // the window, so a tap here lands on whichever is on top.
    static constexpr Vector2 kCentre{540.f, 960.f};
};

TEST_F(GUIControllerTest, ShowingTwiceCreatesTheScreenOnceAndOpensItOnce)
{
    RegisterScreen(GUINamesTavrin::Home);
    GUIController& controller = MakeController();
    EXPECT_EQ(GUIController::Ins(), &controller);

    controller.ShowGUI(GUINamesTavrin::Home);
    // Drops the events of creation and of the first opening, so that whatever is in the journal
    // later comes from the second show.
    journal.clear();
    controller.ShowGUI(GUINamesTavrin::Home);

    // Opening is logged on each request, even when the screen is already open and ignores it;
    // instantiation is logged once.
    EXPECT_EQ(ControllerLines(),
              (Lines{"I [GuiController] Instantiate GUI: HomeGUI", "I [GuiController] Open gui: HomeGUI",
                     "I [GuiController] Open gui: HomeGUI"}));
    ASSERT_EQ(controller.transform().childCount(), 1);
    auto* screen = controller.GetGUI<tavrin::test::JournalScreen>(GUINamesTavrin::Home);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(&screen->transform(), controller.transform().GetChild(0));
    EXPECT_EQ(screen->gameObject().name(), "HomeGUI");
    EXPECT_EQ(screen->setUps, 1);
    EXPECT_TRUE(journal.empty());  // the second show did nothing
    EXPECT_TRUE(screen->isOpenning);
    EXPECT_TRUE(screen->gameObject().activeSelf());

    int finished = 0;
    screen->Open(nullptr, [&] { ++finished; });
    EXPECT_EQ(finished, 0);  // an open screen ignores Open, finish included
}

TEST_F(GUIControllerTest, MissingTemplateLogsTheErrorAndCachesNothing)
{
    GUIController& controller = MakeController();
    controller.ShowGUI(GUINamesTavrin::Shop);
    controller.HideGUI(GUINamesTavrin::Shop);
    controller.ShowGUI(GUINamesTavrin::Shop, GUIParams{1, std::string("x")});

    const std::string instantiate = "I [GuiController] Instantiate GUI: ShopGUI";
    const std::string missing = "E [GuiController] Not exist GUI: ShopGUI";
    // Show, hide and show with parameters each try to build the screen again, which gives three
    // pairs of lines. A remembered failure would give fewer.
    EXPECT_EQ(ControllerLines(), (Lines{instantiate, missing, instantiate, missing, instantiate, missing}));
    EXPECT_EQ(controller.GetGUI(GUINamesTavrin::Shop), nullptr);
    EXPECT_TRUE(controller.listGuis().empty());
    EXPECT_EQ(controller.transform().childCount(), 0);

    // A later request loads again.
    RegisterScreen(GUINamesTavrin::Shop);
    EXPECT_NE(controller.GetGUI(GUINamesTavrin::Shop), nullptr);
    EXPECT_EQ(controller.listGuis().size(), 1u);
}

TEST_F(GUIControllerTest, TemplateWithoutScreenComponentIsRefused)
{
    RegisterTemplate("BareGUI", [](engine::GameObject& root) { root.AddComponent<engine::ui::Canvas>(); });
    GUIController& controller = MakeController();
    // The template exists and can be built, but without a BaseGUI on it there is nothing for the
    // manager to open or cache.
    EXPECT_EQ(controller.GetGUI("BareGUI"), nullptr);
    EXPECT_TRUE(headless.log().Contains("[GuiController] GUI template has no screen component: BareGUI"));
    EXPECT_TRUE(controller.listGuis().empty());
    // The rejected object gets a frame to go away; the manager must not keep it as a child.
    headless.Step();
    EXPECT_EQ(controller.transform().childCount(), 0);
}

TEST_F(GUIControllerTest, NewScreenIsClosedUntilOpened)
{
    RegisterScreen(GUINamesTavrin::Setting);
    GUIController& controller = MakeController();
    auto* screen = controller.GetGUI<tavrin::test::JournalScreen>(GUINamesTavrin::Setting);
    ASSERT_NE(screen, nullptr);
    // Built active, so its creation hooks ran; then closed.
    EXPECT_EQ(screen->setUps, 1);
    // The enable comes from building the screen active, the disable from closing it straight
    // afterwards. No Open is involved.
    EXPECT_EQ(journal, (Lines{"enable", "disable"}));
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_FALSE(screen->isOpenning);
    ASSERT_NE(screen->MainCanvas(), nullptr);
    EXPECT_EQ(screen->MainCanvas(), screen->GetComponent<engine::ui::Canvas>());
    EXPECT_EQ(screen->GetComponent<engine::ui::CanvasGroup>(), &screen->canvasGroup());
}

TEST_F(GUIControllerTest, HideAllClosesEveryCachedScreen)
{
    for (const auto* name : {&GUINamesTavrin::Home, &GUINamesTavrin::Shop, &GUINamesTavrin::Pause}) {
        RegisterScreen(*name);
    }
    GUIController& controller = MakeController();
    controller.ShowGUI(GUINamesTavrin::Home);
    controller.ShowGUI(GUINamesTavrin::Shop);
    // Created but never shown, so HideAllGUI also meets a screen that is already closed.
    controller.GetGUI(GUINamesTavrin::Pause);
    controller.HideAllGUI();
    for (const auto& [name, screen] : controller.listGuis()) {
        EXPECT_FALSE(screen->isOpenning) << name;
        EXPECT_FALSE(screen->gameObject().activeSelf()) << name;
    }
    // Hiding keeps the screens cached, so the next show of each needs no new instance.
    EXPECT_EQ(controller.listGuis().size(), 3u);
}

TEST_F(GUIControllerTest, ScreensRenderWithTheMainCamera)
{
    RegisterScreen(GUINamesTavrin::Home);
    RegisterScreen(GUINamesTavrin::Win);
    auto& first = headless.Create("Main Camera");
    first.SetTag(engine::Camera::kMainCameraTag);
    auto& firstCamera = first.AddComponent<engine::Camera>();

    GUIController& controller = MakeController();
    EXPECT_EQ(controller.mainCamera(), &firstCamera);
    // Home is built under the first camera and has to be switched over later; Win is not requested
    // until the scene has changed, so it must get the new camera from the start.
    BaseGUI* home = controller.GetGUI(GUINamesTavrin::Home);
    EXPECT_EQ(home->canvasCamera(), &firstCamera);

    // A new scene brings its own camera.
    first.SetActive(false);
    auto& second = headless.Create("Level Camera");
    second.SetTag(engine::Camera::kMainCameraTag);
    auto& secondCamera = second.AddComponent<engine::Camera>();
    // The manager does not look for the new camera until it is told of the scene change, and this
    // call also passes the camera on to cached screens.
    controller.OnChangeScene();
    EXPECT_EQ(controller.mainCamera(), &secondCamera);
    EXPECT_EQ(home->canvasCamera(), &secondCamera);
    EXPECT_EQ(controller.GetGUI(GUINamesTavrin::Win)->canvasCamera(), &secondCamera);
}

// The manager's children and the canvases follow the stacking rule: layer first, then order of
// opening; taps go to the topmost screen.
TEST_F(GUIControllerTest, LayersStackWhateverTheOrderOfOpening)
{
    for (const auto* name :
         {&GUINamesTavrin::Reward, &GUINamesTavrin::Home, &GUINamesTavrin::Shop, &GUINamesTavrin::GamePlay}) {
        RegisterScreen(*name);
    }
    GUIController& controller = MakeController();
    // Canvas names from bottom to top. Hidden screens do not appear here, as the expected list
    // after Reward is hidden shows.
    auto stack = [&] {
        Lines names;
        for (auto* canvas : engine::ui::EventSystem::current().CanvasesInSortOrder()) {
            names.push_back(canvas->gameObject().name());
        }
        return names;
    };
    // The manager's children in sibling order. Hidden ones are skipped so that the result can be
    // compared with the canvas stack directly.
    auto siblings = [&] {
        Lines names;
        for (auto* child : controller.transform().children()) {
            if (child->gameObject().activeSelf()) names.push_back(child->gameObject().name());
        }
        return names;
    };

    controller.ShowGUI(GUINamesTavrin::Reward);  // a pop-up opened before the screen it covers
    controller.ShowGUI(GUINamesTavrin::Home);
    headless.Step();
    EXPECT_EQ(stack(), (Lines{"HomeGUI", "RewardGUI"}));
    Tap(kCentre);
    EXPECT_EQ(clicks, Lines{"RewardGUI"});

    controller.ShowGUI(GUINamesTavrin::Shop);      // same layer as home, opened later: above it
    controller.ShowGUI(GUINamesTavrin::GamePlay);  // the HUD stays under every screen
    headless.Step();
    // GamePlay was opened last yet lies at the bottom, because its layer outweighs the order of
    // opening. Home and Shop share a layer, so the later one, Shop, lies above.
    EXPECT_EQ(stack(), (Lines{"GamePlayGUI", "HomeGUI", "ShopGUI", "RewardGUI"}));
    EXPECT_EQ(siblings(), stack());

    clicks.clear();
    // These screens have no slide, so hiding takes effect at once and the next tap already meets
    // the screen beneath.
    controller.HideGUI(GUINamesTavrin::Reward);
    Tap(kCentre);
    controller.HideGUI(GUINamesTavrin::Home);
    controller.ShowGUI(GUINamesTavrin::Home);  // reopened: now the last opened of its layer
    Tap(kCentre);
    // With Reward gone, the first tap meets Shop, the later opened of the two. Reopening Home
    // lifts it above Shop, so the second tap meets Home.
    EXPECT_EQ(clicks, (Lines{"ShopGUI", "HomeGUI"}));
    EXPECT_EQ(stack(), (Lines{"GamePlayGUI", "ShopGUI", "HomeGUI"}));
    EXPECT_EQ(siblings(), stack());

    // Every pop-up sorts above every ordinary screen, with room left for the ad overlay above.
    int popup = controller.GetGUI(GUINamesTavrin::Reward)->MainCanvas()->sortingOrder();
    int home = controller.GetGUI(GUINamesTavrin::Home)->MainCanvas()->sortingOrder();
    EXPECT_GT(popup, home);
    EXPECT_LT(popup, GUIController::SortingOrderOf(GUILayer::Advertisement));
}

// A screen sliding out still covers the one beneath: a tap on it must neither act on its buttons
// nor reach the screen under it.
TEST_F(GUIControllerTest, ClosingScreenTakesNoTap)
{
    RegisterScreen(GUINamesTavrin::Home);
    RegisterScreen(GUINamesTavrin::Reward, {.slide = true, .timeMove = 0.5f});
    GUIController& controller = MakeController();
    controller.ShowGUI(GUINamesTavrin::Home);
    controller.ShowGUI(GUINamesTavrin::Reward);
    // Past the 0.5 s slide-in, so the reward is at rest and covers the whole window.
    headless.StepSeconds(0.6);
    const Vector2 leftSide{200.f, 960.f};  // covered by the reward until it has moved 880 of 1080
    Tap(leftSide);
    EXPECT_EQ(clicks, Lines{"RewardGUI"});

    clicks.clear();
    BaseGUI* reward = controller.GetGUI(GUINamesTavrin::Reward);
    // The content leaves to the left, so its right edge travels from 1080 towards 0 and passes x =
    // 200 after 880. At linear speed that takes 880 / 1080 of 0.5 s, about 0.41 s.
    controller.HideGUI(GUINamesTavrin::Reward);
    Tap(leftSide);
    // Without these two checks the test could pass for the wrong reason, with the reward already
    // gone when the tap ended.
    ASSERT_TRUE(reward->isAnimating);
    ASSERT_TRUE(reward->gameObject().activeSelf());
    auto hit = engine::ui::EventSystem::current().Raycast(leftSide);  // the tap did land on it
    ASSERT_TRUE(hit.isValid());
    // The hit object is the content, a direct child of the screen's root, so its parent identifies
    // the screen.
    EXPECT_EQ(hit.gameObject->transform().parent(), &reward->transform());
    EXPECT_TRUE(clicks.empty());

    // The frames spent in Tap already count towards the slide, so another 0.5 s takes it past its
    // end.
    headless.StepSeconds(0.5);
    EXPECT_FALSE(reward->gameObject().activeSelf());
    Tap(leftSide);
    EXPECT_EQ(clicks, Lines{"HomeGUI"});

    // Opened again, it takes taps again.
    clicks.clear();
    controller.ShowGUI(GUINamesTavrin::Reward);
    headless.StepSeconds(0.6);
    Tap(leftSide);
    EXPECT_EQ(clicks, Lines{"RewardGUI"});
}

}  // namespace
