#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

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

// The colour of one pixel of the virtual display's screen, "r,g,b", read from an xwd dump of the
// root window (a 24-bit screen: three or four bytes a pixel, in the dump's byte order).
std::string ScreenPixel(const tavrin::test::VirtualDisplay& display, int x, int y)
{
    FILE* pipe = popen(("DISPLAY=" + display.name() + " xwd -root -silent 2>/dev/null").c_str(), "r");
    if (!pipe) return "no xwd";
    std::vector<unsigned char> dump;
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        dump.insert(dump.end(), chunk, chunk + n);
    pclose(pipe);
    const auto field = [&dump](size_t index) -> uint32_t {  // big-endian header words
        const size_t at = index * 4;
        if (at + 4 > dump.size()) return 0;
        return uint32_t{dump[at]} << 24 | uint32_t{dump[at + 1]} << 16 | uint32_t{dump[at + 2]} << 8 |
               dump[at + 3];
    };
    const uint32_t headerSize = field(0), byteOrder = field(7), bytesPerPixel = field(11) / 8;
    const uint32_t bytesPerLine = field(12), colours = field(19);
    const size_t at = headerSize + colours * 12 + static_cast<size_t>(y) * bytesPerLine +
                      static_cast<size_t>(x) * bytesPerPixel;
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || at + bytesPerPixel > dump.size())
        return "unreadable dump";
    const unsigned char* p = &dump[at];
    const unsigned char* last = p + bytesPerPixel - 1;  // the blue byte when the most significant is first
    const uint32_t pixel = byteOrder == 0 ? uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16
                                          : uint32_t{last[-2]} << 16 | uint32_t{last[-1]} << 8 | last[0];
    return std::to_string(pixel >> 16 & 0xff) + "," + std::to_string(pixel >> 8 & 0xff) + "," +
           std::to_string(pixel & 0xff);
}

}  // namespace

// On X11 the window opens without GL and its first frame is drawn by the CPU and shown through the
// window surface; GL then takes the same window over: the next frame shows the world's meshes too.
// Taking it over is no focus change for the player.
TEST(SdlWindowTest, OnX11TheFirstFrameIsShownWithoutGlThenGlTakesTheWindowOver)
{
    using tavrin::test::VirtualDisplay;
    if (!VirtualDisplay::OnPath("Xvfb") || !VirtualDisplay::OnPath("xdotool") ||
        !VirtualDisplay::OnPath("xwd"))
        GTEST_SKIP() << "needs Xvfb, xdotool and xwd (scripts/bootstrap)";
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
    EXPECT_EQ(ScreenPixel(display, 400, 550), "0,255,0") << "the CPU's frame: the clear colour only";
    EXPECT_STREQ(system.backend().name(), "cpu");

    ASSERT_TRUE(window->PumpEvents());
    EXPECT_STREQ(system.backend().name(), "gl");
    headless.Step();
    window->Present();
    EXPECT_EQ(ScreenPixel(display, 400, 550), "255,0,0") << "GL's frame: the box";
    EXPECT_EQ(ScreenPixel(display, 372, 502), "0,255,0");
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
