/*
 * Builds a small paged scroll view in a headless world and drives it with made-up presses, moves
 * and releases. The fixture's constructor lays out the viewport, the content, the pages and a
 * button, then steps once so that the tests start from settled positions. A test swipes or calls
 * the snap component directly, steps half a second where the page has to glide, and reads page
 * numbers and screen rectangles. The callbacks fill two shared records, one of page changes and
 * one of button clicks, which show what was reported and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollSnap.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A full-width 1080 x 600 viewport with three pages (and a hidden fourth); page 0 holds a button.
class ScrollSnapTest : public tavrin::test::UiFixture {
protected:
    ScrollSnapTest()
    {
        Canvas& canvas = MakeCanvas();
        viewport = &Panel("viewport", canvas.transform(), {0.f, 0.f}, {1080.f, 600.f});
        viewport->gameObject().AddComponent<RectMask2D>();
        content = &Element("content", *viewport, {0.f, 0.f}, {0.f, 0.f});
        for (int i = 0; i < 4; ++i)
            pages.push_back(&Element("page" + std::to_string(i), *content, {}, {10.f, 10.f}));
        // Switched off before ScrollSnap is added, so the component starts with three active
        // pages.
        pages[3]->gameObject().SetActive(false);
        auto& cell = Panel("cell", *pages[0], {0.f, 0.f}, {300.f, 300.f});
        cell.gameObject().AddComponent<Button>().onClick.Add([this] { ++clicks; });
        snap = &viewport->gameObject().AddComponent<ScrollSnap>();
        snap->onPageChange.Add([this](int page) { changes.push_back(page); });
        headless.Step();
    }

    // Drags from the middle of the view by dx pixels in two equal moves: Swipe(-300) goes through
    // -150 to -300 and lets go there. A negative dx turns to the next page. The page number has
    // already changed when this returns, but the page needs further frames to arrive.
    void Swipe(float dx)
    {
        Press(Center());
        Move(Center({dx * 0.5f, 0.f}));
        Move(Center({dx, 0.f}));
        Release(Center({dx, 0.f}));
    }

    ScrollSnap* snap = nullptr;
    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> pages;
    // Page numbers in the order reported; comparing the whole list also catches a repeated or
    // needless report.
    std::vector<int> changes;
    int clicks = 0;
};

TEST_F(ScrollSnapTest, ActiveChildrenArePagesTheSizeOfTheView)
{
    EXPECT_EQ(snap->pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        Rect r = pages[static_cast<size_t>(i)]->screenRect();
        // The pages were created 10 x 10 at no set place, so these values come from the snap
        // component: left edges at 0, 1080 and 2160.
        EXPECT_NEAR(r.x, 1080.f * static_cast<float>(i), 1e-3f) << i;
        EXPECT_NEAR(r.width, 1080.f, 1e-3f) << i;
        EXPECT_NEAR(r.height, 600.f, 1e-3f) << i;
    }
}

TEST_F(ScrollSnapTest, SwipeMovesOnePageOnRealTime)
{
    Time::SetTimeScale(0.f);  // the shop may sit over a paused game: the page still turns
    Swipe(-300.f);
    EXPECT_EQ(snap->CurrentPage(), 1);
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_EQ(clicks, 0);  // the swipe began on the button but was a drag
    headless.StepSeconds(0.5);
    EXPECT_FALSE(snap->isMoving());
    EXPECT_NEAR(pages[1]->screenRect().x, 0.f, 1e-3f);

    Swipe(-700.f);  // a long swipe is still one page
    headless.StepSeconds(0.5);
    EXPECT_EQ(snap->CurrentPage(), 2);
    Swipe(-400.f);  // past the last page: stays
    headless.StepSeconds(0.5);
    EXPECT_EQ(snap->CurrentPage(), 2);
    EXPECT_NEAR(pages[2]->screenRect().x, 0.f, 1e-3f);

    Swipe(60.f);  // below the threshold: settles back
    headless.StepSeconds(0.5);
    EXPECT_EQ(snap->CurrentPage(), 2);
    Swipe(300.f);
    headless.StepSeconds(0.5);
    EXPECT_EQ(snap->CurrentPage(), 1);
    // Five swipes gave three reports: the one past the end and the one that settled back add
    // nothing.
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 1}));
    Time::SetTimeScale(1.f);
}

TEST_F(ScrollSnapTest, ResetToPageZeroJumpsAfterThePagesChange)
{
    snap->GoToScreen(2);
    headless.StepSeconds(0.5);
    pages[3]->gameObject().SetActive(true);
    pages[1]->gameObject().SetActive(false);
    // No frame is stepped before the checks below, so this call itself has to collect the active
    // pages again, place them and jump.
    snap->ResetToPageZero();
    EXPECT_EQ(snap->CurrentPage(), 0);
    EXPECT_EQ(snap->pageCount(), 3);
    EXPECT_FALSE(snap->isMoving());
    EXPECT_NEAR(pages[0]->screenRect().x, 0.f, 1e-3f);
    EXPECT_NEAR(pages[3]->screenRect().x, 2160.f, 1e-3f);  // the third page now
    EXPECT_EQ(changes, (std::vector<int>{2, 0}));

    Tap(Center());
    EXPECT_EQ(clicks, 1);  // a tap is still a click
}

}  // namespace
