/*
 * Checks three components that adapt the UI and the camera to the device screen. Each test sets
 * the size or safe area through the static Screen calls, adds the component under test, and reads
 * back what it wrote to the canvas, camera or panel on the same object. Some results are read
 * right after the component is added and others only after a world step, so the place of the Step
 * calls is part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"
#include "game/DorskExtension/UI/AutoMatchCanvas.h"
#include "game/DorskExtension/UI/AutoSizeCamera.h"
#include "game/DorskExtension/UI/UpdateCanvasSafeSize.h"
#include "support/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using DorskExtension::UI::AutoMatchCanvas;

namespace {

class ScreenFitTest : public tavrin::test::UiFixture {};

}  // namespace

TEST_F(ScreenFitTest, CanvasMatchesHeightOnScreensWiderThanTheDesign)
{
    // The design shape is 1080 / 1920 = 0.5625 wide per unit of height. 1080 / 2400 = 0.45 is
    // narrower and keeps match 0, while 1536 / 2048 = 0.75 is wider and needs match 1.
    const struct {
        int width;
        int height;
        float match;
    } cases[] = {
        {1080, 1920, 0.f},  // the design shape itself: width
        {1080, 2400, 0.f},  // taller: width
        {1536, 2048, 1.f},  // a tablet: height
        {1920, 1080, 1.f},  // landscape: height
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Screen::SetSize(c.width, c.height);
        // A new canvas is built for each size and read with no step in between, so the match must
        // be set as the component is added, from the size set just before.
        GameObject& root = world().CreateGameObjectWith<RectTransform>("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        root.AddComponent<AutoMatchCanvas>();
        EXPECT_EQ(canvas.matchWidthOrHeight(), c.match);
    }
}

TEST_F(ScreenFitTest, CameraGrowsWithTheScreenAspect)
{
    Screen::SetSize(1080, 2400);
    GameObject& object = headless.Create("Camera");
    auto& camera = object.AddComponent<Camera>();
    camera.SetOrthographicSize(5.f);
    auto& fit = object.AddComponent<AutoSizeCamera>();
    fit.defaultScreen = Vector2(1080.f, 1920.f);
    headless.Step();
    // (2400 / 1080) / (1920 / 1080) = 1.25
    EXPECT_NEAR(camera.orthographicSize(), 6.25f, 1e-4f);
    EXPECT_NEAR(camera.fieldOfView(), 75.f, 1e-3f);
    // A fit repeated on later steps would multiply again, to 75 x 1.25 = 93.75 after one more.
    headless.Step(5);
    EXPECT_NEAR(camera.fieldOfView(), 75.f, 1e-3f);  // once only
}

TEST_F(ScreenFitTest, PanelFollowsTheSafeArea)
{
    Canvas& canvas = MakeCanvas();
    // Anchors are fractions of a 1080x1920 screen: 96 / 1920 = 0.05 at the bottom and (96 + 1728)
    // / 1920 = 0.95 at the top.
    Screen::SetSafeArea(Rect{0.f, 96.f, 1080.f, 1728.f});
    RectTransform& panel = Element("SafePanel", canvas.transform(), {0.f, 0.f}, {0.f, 0.f});
    panel.gameObject().AddComponent<UpdateCanvasSafeSize>();
    EXPECT_EQ(panel.anchorMin(), Vector2(0.f, 0.05f));
    EXPECT_EQ(panel.anchorMax(), Vector2(1.f, 0.95f));

    // Now the sides are cut: 54 / 1080 = 0.05 and (54 + 972) / 1080 = 0.95. The panel already
    // exists, so it picks the change up during a step.
    Screen::SetSafeArea(Rect{54.f, 0.f, 972.f, 1920.f});
    headless.Step();
    EXPECT_EQ(panel.anchorMin(), Vector2(0.05f, 0.f));
    EXPECT_EQ(panel.anchorMax(), Vector2(0.95f, 1.f));
}
