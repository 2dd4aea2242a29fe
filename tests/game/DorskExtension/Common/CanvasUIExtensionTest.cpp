/*
 * Checks two UI helpers for what they must leave alone as much as for what they change. The
 * fixture makes a canvas in a headless world, and a factory method adds elements of a chosen size,
 * pivot and position to it. The alpha test compares the full colour afterwards. The pivot test
 * compares the screen rectangle before and after the call, for several pairs of pivots.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/DorskExtension/Common/CanvasUIExtension.h"
#include "support/HeadlessWorld.h"

using DorskExtension::CanvasUIExtension;
using engine::Vector2;
using engine::Vector3;
using engine::ui::RectTransform;

namespace {

class CanvasUIExtensionTest : public ::testing::Test {
protected:
    CanvasUIExtensionTest()
    {
        // The screen settings are static and outlive a test, so they are reset before the canvas
        // is made.
        engine::Screen::Reset();
        auto& root = headless.world().CreateGameObjectWith<RectTransform>("Canvas");
        root.AddComponent<engine::ui::Canvas>();
        canvas = &root.transform();
    }

    RectTransform& Element(Vector2 anchored, Vector2 size, Vector2 pivot)
    {
        auto& object = headless.world().CreateGameObjectWith<RectTransform>("Element", canvas);
        auto& rect = static_cast<RectTransform&>(object.transform());
        rect.SetSizeDelta(size);
        rect.SetPivot(pivot);
        rect.SetAnchoredPosition(anchored);
        // Comes last because it reads back the x and y that result from the anchored position. The
        // depth of 7 is there so that a pivot change that dropped z would be noticed.
        rect.SetLocalPosition({rect.localPosition().x, rect.localPosition().y, 7.f});
        return rect;
    }

    tavrin::test::HeadlessWorld headless;
    engine::Transform* canvas = nullptr;
};

TEST_F(CanvasUIExtensionTest, SetAlphaKeepsTheColour)
{
    auto& image =
        Element({0.f, 0.f}, {10.f, 10.f}, {0.5f, 0.5f}).gameObject().AddComponent<engine::ui::Image>();
    image.SetColor({0.2f, 0.4f, 0.6f, 1.f});
    CanvasUIExtension::SetAlpha(image, 2.f / 3.f);
    EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 2.f / 3.f));
}

TEST_F(CanvasUIExtensionTest, SetPivotKeepsTheRectangleOnScreen)
{
    // Going from (0.5, 0.5) to (0, 0) on the 300 wide element moves the pivot point 150 units to
    // the left edge, so the position's x has to go from 120 to -30 for the rectangle to stay where
    // it is.
    struct Case {
        Vector2 from, to;
    };
    const Case cases[] = {{{0.5f, 0.5f}, {0.f, 0.f}},
                          {{0.5f, 0.5f}, {1.f, 1.f}},
                          {{0.f, 1.f}, {0.5f, 0.f}},
                          {{0.2f, 0.7f}, {0.9f, 0.1f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "(" << c.from.x << "," << c.from.y << ") -> (" << c.to.x << "," << c.to.y << ")");
        // A new element for each pair, so that no pair starts from the previous one's result.
        RectTransform& rect = Element({120.f, -80.f}, {300.f, 100.f}, c.from);
        engine::ui::Rect before = rect.screenRect();
        CanvasUIExtension::SetPivot(&rect, c.to);
        EXPECT_EQ(rect.pivot(), c.to);
        engine::ui::Rect after = rect.screenRect();
        EXPECT_NEAR(after.x, before.x, 1e-3f);
        EXPECT_NEAR(after.y, before.y, 1e-3f);
        EXPECT_NEAR(after.width, before.width, 1e-3f);
        EXPECT_NEAR(after.height, before.height, 1e-3f);
        EXPECT_FLOAT_EQ(rect.localPosition().z, 7.f);
    }
    CanvasUIExtension::SetPivot(nullptr, {0.f, 0.f});  // nothing to do, and no crash
}

}  // namespace
