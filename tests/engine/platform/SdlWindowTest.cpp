#include <gtest/gtest.h>

#include <cstdlib>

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

using namespace engine;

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

    GameObject& cam = headless.Create("Main Camera");
    cam.transform().SetPosition({0.f, 0.f, -5.f});
    cam.AddComponent<Camera>().SetBackgroundColor(Color(0.f, 1.f, 0.f, 1.f));
    GameObject& box = headless.Create("Box");
    box.AddComponent<MeshFilter>(MeshFactory::Cube());
    auto material = Material::Create(Material::kUnlitShader);
    material->SetColor(Color(1.f, 0.f, 0.f, 1.f));
    box.AddComponent<MeshRenderer>(material);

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
