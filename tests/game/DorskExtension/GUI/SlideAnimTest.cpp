/*
 * Checks the slide animation on its own and through a screen's Open: where the off-screen places
 * are, where a slide starts and ends, which clock it follows and what happens when one move
 * interrupts another. An open jumps to the off-screen place and runs to the rest position; a close
 * starts from rest and runs out. The tests step the headless world by fractions of a slide and
 * read the content's anchored position or its rectangle on screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/DOTween.h"
#include "game/DorskExtension/GUI/GUINamesTavrin.h"
#include "tests/game/DorskExtension/GUI/GUIFixture.h"

using namespace DorskExtension::GUI;
using engine::Vector2;
using tavrin::test::TestScreenSettings;

namespace {

class SlideAnimTest : public tavrin::test::GUIFixture {
protected:
    // Makes a manager on each call, so a test calls it once. The screen comes back closed and
    // inactive; without other settings it slides to and from the left in 0.5 s.
    BaseGUI& SlidingScreen(TestScreenSettings settings = {.slide = true})
    {
        RegisterScreen(GUINamesTavrin::Pause, settings);
        return *MakeController().GetGUI(GUINamesTavrin::Pause);
    }
    static SlideAnim& Slide(BaseGUI& screen) { return *screen.GetComponent<SlideAnim>(); }
};

TEST_F(SlideAnimTest, OffScreenPositionsOnTheReferenceScreen)
{
    SlideAnim& slide = Slide(SlidingScreen());
    // Each place is one full width (1080) or height (1920) away from the centre, with y growing
    // upwards.
    EXPECT_EQ(slide.GetPosition(SlideAnimDirection::Left), Vector2(-1080.f, 0.f));
    EXPECT_EQ(slide.GetPosition(SlideAnimDirection::Right), Vector2(1080.f, 0.f));
    EXPECT_EQ(slide.GetPosition(SlideAnimDirection::Up), Vector2(0.f, 1920.f));
    EXPECT_EQ(slide.GetPosition(SlideAnimDirection::Down), Vector2(0.f, -1920.f));
    // A value outside the four sides is treated like Down.
    EXPECT_EQ(slide.GetPosition(static_cast<SlideAnimDirection>(7)), Vector2(0.f, -1920.f));
}

// The slide-in starts from the off-screen place of its side: nothing of the content may show there,
// whatever the window, including ones smaller than the reference resolution (where a pixel offset
// would leave half of it on screen) and landscape ones.
TEST_F(SlideAnimTest, SlidOutContentIsFullyOffScreenAtAnyWindowSize)
{
    BaseGUI& screen = SlidingScreen();
    SlideAnim& slide = Slide(screen);
    // The slide is driven directly here, without the screen's Open, so nothing else would activate
    // the object.
    screen.gameObject().SetActive(true);
    // The reference size, half of it in the same proportions, and a landscape window.
    const std::pair<int, int> sizes[] = {{1080, 1920}, {540, 960}, {1440, 1080}};
    const SlideAnimDirection sides[] = {SlideAnimDirection::Left, SlideAnimDirection::Right,
                                        SlideAnimDirection::Up, SlideAnimDirection::Down};
    for (auto [width, height] : sizes) {
        engine::Screen::SetSize(width, height);
        // The canvas gets a frame to take up the new window size before the slide is placed.
        headless.Step();
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        for (SlideAnimDirection side : sides) {
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " side " +
                         std::to_string(static_cast<int>(side)));
            slide.openDirection = side;
            // Puts the content at its starting place at once: the rectangle is read below without
            // a step in between. The empty finish is allowed.
            slide.Open({});
            engine::ui::Rect rect = Content(screen).screenRect();
            const float eps = 0.01f;
            // Being past one edge is enough. Content 540 wide at x = -540 ends at 0 and just
            // touches the window; the tolerance keeps rounding from counting that as visible.
            bool outside = rect.max().x <= eps || rect.min().x >= w - eps || rect.max().y <= eps ||
                           rect.min().y >= h - eps;
            EXPECT_TRUE(outside) << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
            headless.StepSeconds(0.6);
            // At rest the content covers the window exactly.
            EXPECT_EQ(Content(screen).screenRect(), (engine::ui::Rect{0.f, 0.f, w, h}));
        }
    }
}

TEST_F(SlideAnimTest, SlideRunsOnRealTimeAtTimeScaleZero)
{
    BaseGUI& screen = SlidingScreen({.slide = true, .timeMove = 0.5f});
    engine::Time::SetTimeScale(0.f);
    bool finished = false;
    screen.Open(nullptr, [&] { finished = true; });
    headless.StepSeconds(0.25);
    // Halfway through the 0.5 s, so the content must have left -1080 without reaching 0. Had the
    // slide followed game time, it would still be at its start.
    float x = Content(screen).anchoredPosition().x;
    EXPECT_GT(x, -1080.f);
    EXPECT_LT(x, 0.f);
    EXPECT_FALSE(finished);
    // Brings the total to 0.55 s, just past the end of the slide.
    headless.StepSeconds(0.3);
    EXPECT_TRUE(finished);
    EXPECT_EQ(Content(screen).anchoredPosition(), Vector2(0.f));
}

TEST_F(SlideAnimTest, MovesCarryTheComponentIdAndAreKilledWithoutCompleting)
{
    BaseGUI& screen = SlidingScreen();
    SlideAnim& slide = Slide(screen);
    // The open adds 1 and the close adds 10, so the total tells which finishes ran: 10 is the
    // close alone, 11 would be both.
    int finishes = 0;
    slide.Open([&] { ++finishes; });
    const int64_t id = slide.GetInstanceID();
    EXPECT_TRUE(engine::DOTween::IsTweening(id));
    headless.StepSeconds(0.2);
    slide.Close([&] { finishes += 10; });  // kills the open without its finish
    // After 0.2 of 0.5 s the content was at about -648, having covered 432 of 1080. The close does
    // not go on from there but jumps to rest first.
    EXPECT_EQ(Content(screen).anchoredPosition(), Vector2(slide.rootAnchorPosition));  // starts at rest
    headless.StepSeconds(0.6);
    EXPECT_EQ(finishes, 10);
    EXPECT_EQ(Content(screen).anchoredPosition(), slide.GetPosition(slide.closeDirection));
    EXPECT_FALSE(engine::DOTween::IsTweening(id));
}

TEST_F(SlideAnimTest, RestPositionIsTakenWhenCreated)
{
    RegisterTemplate("OffsetGUI", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::Canvas>();
        auto& screen = root.AddComponent<tavrin::test::JournalScreen>();
        auto& content =
            root.world().CreateGameObjectWith<engine::ui::RectTransform>("Content", &root.transform());
        auto& rect = static_cast<engine::ui::RectTransform&>(content.transform());
        // Set while the template is being built, so the slide must pick up this offset as its rest
        // position and not assume zero.
        rect.SetAnchoredPosition({30.f, -40.f});
        auto& slide = root.AddComponent<SlideAnim>();
        slide.rootMotion = &rect;
        slide.openDirection = SlideAnimDirection::Up;
        screen.anim = &slide;
    });
    BaseGUI& screen = *MakeController().GetGUI("OffsetGUI");
    SlideAnim& slide = Slide(screen);
    EXPECT_EQ(slide.rootAnchorPosition, engine::Vector3(30.f, -40.f, 0.f));
    screen.Open(nullptr, nullptr);
    // The off-screen place does not include the rest offset: x is 0, not 30. The slide therefore
    // moves on both axes, from (0, 1920) to (30, -40).
    EXPECT_EQ(Content(screen).anchoredPosition(), Vector2(0.f, 1920.f));
    headless.StepSeconds(0.6);
    EXPECT_EQ(Content(screen).anchoredPosition(), Vector2(30.f, -40.f));
}

TEST_F(SlideAnimTest, WithoutRootMotionTheScreenSwitchesAtOnce)
{
    RegisterTemplate("LooseGUI", [](engine::GameObject& root) {
        root.AddComponent<engine::ui::Canvas>();
        auto& screen = root.AddComponent<tavrin::test::JournalScreen>();
        // The slide is attached, but its rootMotion stays unset, so there is nothing it could
        // move.
        screen.anim = &root.AddComponent<SlideAnim>();
    });
    BaseGUI& screen = *MakeController().GetGUI("LooseGUI");
    bool finished = false;
    screen.Open(nullptr, [&] { finished = true; });
    // No step has been made, so the finish ran inside Open itself. A caller waiting for it is not
    // left hanging by an incomplete template.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(screen.isAnimating);
    // Counted over the whole log: creating and opening the screen report the problem once between
    // them.
    EXPECT_EQ(headless.log().Count(engine::LogLevel::Error), 1u);
}

}  // namespace
