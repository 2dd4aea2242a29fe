/*
 * Checks that the gesture helpers follow the first finger and ignore both later fingers and the
 * mouse. The fixture puts one panel in the middle of a canvas, and the tests feed touches or mouse
 * moves into the static Input. After each input they step a frame and then ask for the touch
 * position and whether it lies over the panel.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/DorskExtension/Common/GestureExtension.h"
#include "support/HeadlessWorld.h"

using DorskExtension::Common::GestureExtension;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

class GestureExtensionTest : public ::testing::Test {
protected:
    GestureExtensionTest()
    {
        engine::Screen::Reset();
        auto& root = headless.world().CreateGameObjectWith<engine::ui::RectTransform>("Canvas");
        root.AddComponent<engine::ui::Canvas>();
        // A 200 x 200 panel centred on (540, 960).
        auto& panel =
            headless.world().CreateGameObjectWith<engine::ui::RectTransform>("Panel", &root.transform());
        // Covers x from 440 to 640 and y from 860 to 1060, so (600, 1000) is inside and (100, 200)
        // is not.
        static_cast<engine::ui::RectTransform&>(panel.transform()).SetSizeDelta({200.f, 200.f});
        panel.AddComponent<engine::ui::Image>();
    }

    tavrin::test::HeadlessWorld headless;
};

TEST_F(GestureExtensionTest, ReadsTheFirstFingerOnly)
{
    // With no finger down the position is zero, not the last known point.
    EXPECT_EQ(GestureExtension::TouchPosition(), Vector3(0.f));
    EXPECT_FALSE(GestureExtension::IsMouseOverGameObject());

    // The ids begin at 3, so the first finger is the one that touched first, not the one numbered
    // 0.
    Input::TouchDown(3, {100.f, 200.f});  // outside the panel
    headless.Step();
    EXPECT_EQ(GestureExtension::TouchPosition(), Vector3(100.f, 200.f, 0.f));
    EXPECT_FALSE(GestureExtension::IsMouseOverGameObject());

    Input::TouchDown(4, {540.f, 960.f});  // a second finger over it does not count
    headless.Step();
    EXPECT_FALSE(GestureExtension::IsMouseOverGameObject());

    // The first finger now slides onto the panel, and the answer changes with it.
    Input::TouchMove(3, {600.f, 1000.f});
    headless.Step();
    EXPECT_EQ(GestureExtension::TouchPosition(), Vector3(600.f, 1000.f, 0.f));
    EXPECT_TRUE(GestureExtension::IsMouseOverGameObject());
}

TEST_F(GestureExtensionTest, MouseDoesNotCount)
{
    // Right over the panel's centre, where a finger would count.
    Input::MouseMove({540.f, 960.f});
    headless.Step();
    EXPECT_FALSE(GestureExtension::IsMouseOverGameObject());
    EXPECT_EQ(GestureExtension::TouchPosition(), Vector3(0.f));
}

}  // namespace
