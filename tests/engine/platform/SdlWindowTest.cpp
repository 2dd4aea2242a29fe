#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Screen.h"
#include "support/HeadlessWorld.h"
#include "support/ScopedEnv.h"
#include "support/VirtualDisplay.h"

using namespace engine;

namespace {

// A camera clearing to green, looking at a red box that fills the middle of the picture.
void AddGreenSkyAndRedBox(tavrin::test::HeadlessWorld& headless)
{
    GameObject& cam = headless.Create("Main Camera");
    cam.transform().SetPosition({0.f, 0.f, -5.f});
    cam.AddComponent<Camera>().SetBackgroundColor(Color(0.f, 1.f, 0.f, 1.f));
    GameObject& box = headless.Create("Box");
    box.AddComponent<MeshFilter>(MeshFactory::Cube());
    auto material = Material::Create(Material::kUnlitShader);
    material->SetColor(Color(1.f, 0.f, 0.f, 1.f));
    box.AddComponent<MeshRenderer>(material);
}

}  // namespace

// A hidden window on SDL's offscreen driver (no display server needed) draws through the same GL
// code as the EGL backend and presents.
TEST(SdlWindowTest, WindowDrawsTheWorldAndFollowsItsSize)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    tavrin::test::HeadlessWorld headless;
    auto window = SdlWindow::Create({.title = "test", .width = 60, .height = 100, .visible = false});
    if (!window) GTEST_SKIP() << "SDL's offscreen video driver gave no GL window here";
    EXPECT_EQ(window->videoDriver(), "offscreen");
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    ASSERT_TRUE(window->AttachTo(headless.world()));

    AddGreenSkyAndRedBox(headless);

    ASSERT_TRUE(window->PumpEvents());
    headless.Step();
    window->Present();
    RenderSystem& system = headless.world().Subsystem<RenderSystem>();
    EXPECT_STREQ(system.backend().name(), "gl");
    const Image image = system.backend().ReadPixels();
    ASSERT_EQ(image.width, window->drawableWidth());
    EXPECT_NEAR(image.GetPixel(image.width / 2, image.height / 2).r, 1.f, 0.01f);
    EXPECT_NEAR(image.GetPixel(1, 1).g, 1.f, 0.01f);

    window->Detach(headless.world());
    EXPECT_STREQ(system.backend().name(), "null");
    window.reset();
    Screen::SetSize(540, 960);
    EXPECT_TRUE(headless.log().errors().empty());
}

namespace {

// The colour of one pixel of the virtual display's screen, "srgb(r,g,b)".
std::string ScreenPixel(const tavrin::test::VirtualDisplay& display, int x, int y)
{
    return display.Run("xwd -root -silent | convert xwd:- -format '%[pixel:p{" + std::to_string(x) + "," +
                       std::to_string(y) + "}]' info:");
}

}  // namespace

// On X11 the window opens without GL and its first frame is drawn by the CPU and shown through the
// window surface; GL then takes the same window over: the next frame shows the world's meshes too.
// Taking it over is no focus change for the player.
TEST(SdlWindowTest, OnX11TheFirstFrameIsShownWithoutGlThenGlTakesTheWindowOver)
{
    using tavrin::test::VirtualDisplay;
    if (!VirtualDisplay::OnPath("xdotool") || !VirtualDisplay::OnPath("xwd") ||
        !VirtualDisplay::OnPath("convert"))
        GTEST_SKIP() << "needs Xvfb, xdotool, xwd and ImageMagick (scripts/bootstrap)";
    VirtualDisplay display;
    ASSERT_TRUE(display.running());
    tavrin::test::ScopedEnv x11("DISPLAY", display.name().c_str());
    tavrin::test::ScopedEnv noDriver("SDL_VIDEODRIVER", nullptr);
    tavrin::test::ScopedEnv noWayland("WAYLAND_DISPLAY", nullptr);
    tavrin::test::HeadlessWorld headless;
    // Centred on the 800 x 1100 screen: the window's middle is the screen's.
    auto window = SdlWindow::Create({.title = "cpu-first", .width = 60, .height = 100});
    ASSERT_TRUE(window);
    EXPECT_EQ(window->videoDriver(), "x11");
    ASSERT_TRUE(window->AttachTo(headless.world()));
    RenderSystem& system = headless.world().Subsystem<RenderSystem>();
    EXPECT_STREQ(system.backend().name(), "cpu");

    AddGreenSkyAndRedBox(headless);

    const std::string id = display.Run("xdotool search --name '^cpu-first$'");
    ASSERT_FALSE(id.empty());
    display.Run("xdotool windowfocus --sync " + id);
    int pauses = 0;
    const uint64_t watch = Application::pauseChanged().Add([&pauses](bool) { ++pauses; });
    for (int i = 0; i < 20; ++i) window->PumpEvents();
    ASSERT_FALSE(Application::isInBackground());

    headless.Step();
    window->Present();
    EXPECT_EQ(ScreenPixel(display, 400, 550), "srgb(0,255,0)") << "the CPU's frame: the clear colour only";
    EXPECT_STREQ(system.backend().name(), "cpu");

    ASSERT_TRUE(window->PumpEvents());
    EXPECT_STREQ(system.backend().name(), "gl");
    headless.Step();
    window->Present();
    EXPECT_EQ(ScreenPixel(display, 400, 550), "srgb(255,0,0)") << "GL's frame: the box";
    EXPECT_EQ(ScreenPixel(display, 372, 502), "srgb(0,255,0)");
    for (int i = 0; i < 20; ++i) window->PumpEvents();
    EXPECT_FALSE(Application::isInBackground());
    EXPECT_EQ(pauses, 0);
    // Losing the focus afterwards is still noticed.
    display.Run("xdotool windowfocus --sync " + display.Run("xdotool search --maxdepth 0 ''"));
    for (int i = 0; i < 20 && !Application::isInBackground(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window->PumpEvents();
    }
    EXPECT_TRUE(Application::isInBackground());
    Application::pauseChanged().Remove(watch);
    Application::SetInBackground(false);

    window->Detach(headless.world());
    EXPECT_STREQ(system.backend().name(), "null");
    window.reset();
    Screen::SetSize(540, 960);
    EXPECT_TRUE(headless.log().errors().empty());
}
